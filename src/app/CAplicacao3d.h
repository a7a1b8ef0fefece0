// CAplicacao3d: the application object. A desktop file-open event makes its file the
// file to open (CParametros::arquivoAbrir); everything else is QApplication's.
#pragma once

#include <QApplication>

class CAplicacao3d : public QApplication
{
    Q_OBJECT
public:
    CAplicacao3d(int& argc, char** argv);

    bool event(QEvent* evento) override;

    // Process-wide settings every run needs before any file is written: a write beyond the
    // file-size limit (SIGXFSZ) fails with EFBIG into the writer's own error path instead
    // of ending the program with the open study's unsaved work. Called by the constructor.
    static void prepararProcesso();

    // The file-open part of event(): stores the file of a file-open event as the file to
    // open and returns true; false for any other event.
    static bool tratarAbrirArquivo(QEvent* evento);
};
