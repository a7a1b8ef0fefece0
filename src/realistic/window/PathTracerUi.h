// Small shared helpers of the path-tracer window and its panels: their icons, the open and save file choosers, and the writer that turns
// an 8-bit RGB frame into a picture file. They hold no state.
#pragma once

#include <QIcon>
#include <QString>

// <application folder>/Icons/<Name>.png when installed, else the program's own icon of that
// meaning (iconeTavuko); a name neither knows gives an empty icon.
QIcon GetIcon(const QString& Name);

// The chosen path, or an empty text when the dialog was cancelled. The dialogs go through
// the application's asker, so scripted runs answer them.
QString GetOpenFilePath(const QString& Caption, const QString& Filter, const QString& Icon);
QString GetSaveFilePath(const QString& Caption, const QString& Filter, const QString& Icon);

// Writes a frame (3 bytes a pixel, Width * 3 bytes a row, first row at the top) in the
// format the suffix of Path names. An empty path asks for one. Every outcome goes to the
// path-tracer log; returns whether the file was written.
bool SaveImage(const unsigned char* Pixels, int Width, int Height, QString Path);
