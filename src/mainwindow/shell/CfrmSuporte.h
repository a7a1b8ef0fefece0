// CfrmSuporte: the support request of the help menu ("Solicitar Suporte", tipo 2, and
// "Relatar um problema", tipo 3), opened by the name "suporte".
//
// solicitarSuporte photographs every screen into "<base>/suporte/tela<n>.jpg" (the old
// pictures deleted first, so that nothing stale is ever sent) and shows the first picture,
// asking whether to send it. "Enviar" uploads it (sendfile) to the data server's upload
// handler as a multipart form over HTTPS, with the HTTP layer's time-out and status check,
// and then opens the support page in the browser, every value of its address
// percent-encoded; a failed upload is told and opens nothing. The window stays usable while
// the upload waits; "Cancelar" ends it.
#pragma once

#include <QByteArray>
#include <QDialog>
#include <QString>
#include <QStringList>
#include <QUrl>

class QLabel;
class QPushButton;

class CfrmSuporte : public QDialog
{
    Q_OBJECT
public:
    CfrmSuporte(QWidget* pai, int tipo);

    // The support folder: the base folder followed by "/suporte".
    static QString pastaSuporte();
    // Deletes the old pictures, then writes one per screen; the files written, in order.
    static QStringList capturarTelas();
    // The multipart/form-data body of the upload: the text part "name" ("toto") first, the
    // picture part "file" (file name "version.txt") second.
    static QByteArray corpoMultipart(const QByteArray& imagem, const QByteArray& fronteira);
    // The upload handler's address for this workstation; empty when no data server is set.
    static QString enderecoUpload();
    // The support page for the request kind and the picture name the server gave.
    static QUrl enderecoPagina(int tipo, const QString& tela);

    int tipo = 2;
    QLabel* lblImagem = nullptr;
    QLabel* lblEstado = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* btnCancelar = nullptr;
    // The pictures of the last capture.
    QStringList telas;

public slots:
    // Captures the screens and shows the first picture with the question.
    virtual void solicitarSuporte();
    // Uploads the first picture and opens the support page; true when it was sent.
    virtual bool sendfile();
    virtual void cancelar();

private:
    bool enviando = false;
};

// Registers the opener of "suporte" (argument: the request kind).
void registrarJanelaSuporte();
