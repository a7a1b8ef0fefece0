#pragma once
// CElementoDicom: one DICOM data element of a study's summary as three texts.
#include <QString>

class CElementoDicom
{
public:
    QString tag;          // "gggg,eeee"
    QString nomeElemento; // dictionary name
    QString valor;        // value as text
};
