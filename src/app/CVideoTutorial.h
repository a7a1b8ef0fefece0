#pragma once
// One entry of the tutorial video list: the title shown and the address opened.
#include <QString>

class CVideoTutorial
{
public:
    QString nome;
    QString link;
};
