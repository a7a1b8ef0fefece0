// File names on disk are bytes. Disks written by Windows machines hold names in Latin-1
// (or Windows-1252) that are not valid UTF-8; Qt decodes such bytes to replacement
// characters, and the name then can neither be opened nor listed again. This codec, made
// the locale codec at start-up, is UTF-8 for valid text and maps every byte that is not
// part of a valid UTF-8 sequence to the lone surrogate U+DC80..U+DCFF and back, so that
// QFile::decodeName and QFile::encodeName round-trip every name.
#pragma once

class QTextCodec;

// The codec (created once).
QTextCodec* codecNomesArquivo();
// Makes it the locale codec (QString::fromLocal8Bit / toLocal8Bit, file names); only when
// the locale's codec is UTF-8, which it extends.
void instalarCodecNomesArquivo();
