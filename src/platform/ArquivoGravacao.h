// A file written whole or not at all (QSaveFile: a temporary file renamed over the old one
// at commit) that also refuses a destination a save must not write: a link to a device,
// FIFO, folder or missing target, or such a thing itself (see DestinoGravacao.h). QSaveFile
// alone follows a link to its end and renames its temporary file over whatever lies there,
// so a link to a device would replace the device, and a dangling link would create a file
// wherever it points. Refused, open() fails and errorString() says why ("<path> is a link
// to a FIFO").
#pragma once

#include <QSaveFile>

class ArquivoGravacao : public QSaveFile
{
public:
    explicit ArquivoGravacao(const QString& nome, QObject* pai = nullptr);
    bool open(OpenMode modo) override;
};
