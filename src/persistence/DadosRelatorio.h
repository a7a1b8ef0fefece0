#pragma once
// The data files the separate report program and the document-export program read beside
// a study: "paci.xml" (the patient and attendance data as keys and values) with its second
// form "paci.xml.new", and "dicom.xml" (the DICOM elements of the study's first DICOM file).
//
// Lines end with CR LF. Every value passes through the one XML escaper (EscapeXml) in its
// 7-bit form: the record's Latin-1 bytes go out as character references ("&#231;"), markup
// as entities, tab, line feed and carriage return as "&#9;", "&#10;", "&#13;", and the
// controls XML forbids (a NUL, the ESC of an ISO 2022 name) as their visible pictures, so a
// value with markup or control characters never makes a file unreadable and reads back
// whole. Each file is written to a temporary file and renamed over the old one only when it
// was written whole.
#include <QByteArray>
#include <QString>

class CProjeto;

// The bytes of a Latin-1 value escaped for XML text (EscapeXml::textoAscii).
QByteArray escaparXml(const QByteArray& bytes);

// "paci.xml" at `caminho` and then "paci.xml.new" beside it, from a study's project record
// and project folder. Anonymous: the name becomes "Anonimo" and the indication the product's
// file stem. False when either file could not be written (an old one stays).
bool gravarPaciXml(const QString& caminho, const CProjeto& projeto, const QString& pastaProjeto, bool anonimo);
// The same for the open study; false (nothing written) without one.
bool gravarPaciXml(const QString& caminho, bool anonimo = false);

// "dicom.xml" at `caminho` from the header of the DICOM folder's first readable file ("*.dcm",
// else every file, in the folder's order). Headers are read only through the checked parser.
// False, and an old file left as it was, when the folder has no readable DICOM file or the
// file could not be written.
bool gravarDicomXml(const QString& caminho, const QString& pasta);
// The same for the open study's DICOM folder; false without an open study.
bool gravarDicomXmlExame(const QString& caminho);
