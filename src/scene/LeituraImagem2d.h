#pragma once
// Reading flat pictures (PNG, JPEG) that become picture elements of a study.
#include <vtkSmartPointer.h>

class QString;
class vtkImageReader2;

// Reads the picture at `caminho` (Latin-1) at once with the PNG reader when the lower-cased
// path ends with ".png", otherwise with the JPEG reader, and returns the reader, whose output
// port the caller connects (the connection keeps the reader alive as long as the consumer
// needs it). Null when the file cannot be read by that reader.
vtkSmartPointer<vtkImageReader2> lerImagem2d(const char* caminho);

// Millimetres per pixel of a picture from its horizontal resolution (1000 / dots per metre);
// 1 when the file gives no resolution.
double escalaPelaResolucao(const QString& caminho);
