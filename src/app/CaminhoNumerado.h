// caminhoNumerado: the bucket folder of a numbered study under the second DICOM folder
// ("caminhoDicom2"): the thousands of the number modulo one million, as three digits
// (1234567 -> "<caminhoDicom2>/234", 42 -> ".../000").
#pragma once

#include <QString>

QString caminhoNumerado(unsigned int n);
