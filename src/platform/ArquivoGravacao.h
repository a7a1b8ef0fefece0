// A file written whole or not at all (QSaveFile: a temporary file renamed over the old one
// at commit) that also refuses a destination a save must not write: a link to a device,
// FIFO, folder or missing target, or such a thing itself (see DestinoGravacao.h). QSaveFile
// alone follows a link to its end and renames its temporary file over whatever lies there,
// so a link to a device would replace the device, and a dangling link would create a file
// wherever it points. Refused, open() fails and errorString() says why ("<path> is a link
// to a FIFO").
//
// A link to a regular file at the file's name is never written through (a study folder or an
// export folder comes from shares, colleagues and removable disks: its links may lead
// anywhere): the file written replaces the link itself at commit, the file the link leads
// to is left as it is, and the log names both. Only the user's own settings files in the
// data area are written through such a link (`Link::Seguir`), keeping that file's owner and
// mode (never a set-id or sticky bit).
#pragma once

#include <QSaveFile>

class ArquivoGravacao : public QSaveFile
{
public:
    enum class Link
    {
        Substituir,   // the link itself is replaced; what it leads to is untouched
        Seguir,       // written through a link to a regular file (the user's settings)
    };

    explicit ArquivoGravacao(const QString& nome, QObject* pai = nullptr);
    ArquivoGravacao(const QString& nome, Link link, QObject* pai = nullptr);
    ~ArquivoGravacao() override;
    bool open(OpenMode modo) override;
    // QSaveFile::commit, then, where a link stood at the name, the file written put in the
    // link's place. Called through this class (QSaveFile's own is not virtual).
    bool commit();

private:
    Link m_modoLink;
    QString m_link;        // the name the file goes to when a link stands there
    QString m_alvoLink;    // what that link leads to, for the log
};
