// DownloadRemoto: copies one remote attendance to the local picture and study folders so
// that the main window can open it.
//
// baixarClinica fetches from a clinic server (base address B) the attendance's pictures
// into {caminhoImagens}/123/123456<Complemento>, its study files into the study folder
// ({caminhoDicom}/123/123456_Dicom_Imagens when the server lists a volume, else the same
// name under caminhoImagens) and deletes the server's missing-file pages. baixarNuvem
// fetches the storage list of a cloud case and every file of series "00" below
// caminhoDicom, only the chosen one of the offered volumes. Cases whose links name the same
// clinic and number would share that folder: the folder records which case its downloaded
// files came from (".casos.json"). A folder that holds another case's files (and with them
// that case's work: project files, reports, outputs) is left as it is: the download stops
// before it writes anything and says which case holds the folder. A file already there
// that no record gives to this case is fetched again, and a file whose case cannot be
// recorded is removed.
//
// Every request has the HTTP layer's time-out; a server that does not answer ends the
// download with semResposta set, and cancelar() (the progress dialog's button, the window's
// close) ends it at once. Files arrive whole or not at all. Names the server sends that
// would leave their folder are skipped and logged. The attendance number asked for must
// fit the folder rule (at most six digits) and every record of the reply must name that
// same number, or nothing is fetched. What failed (a refused certificate, an error status,
// a malformed reply) is told in Resultado::erro. GUI thread only.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>

class DownloadRemoto
{
public:
    struct Resultado
    {
        QString abrir;             // the picture, study folder or volume to open; empty: nothing
        QStringList imagens;       // the pictures fetched (clinic server), in order
        bool semResposta = false;  // the server did not answer (time-out, no connection)
        bool semRegistro = false;  // the clinic server knows no such attendance
        bool cancelado = false;
        bool recusado = false;     // the server's reply was refused (malformed, another attendance)
        QString erro;              // what failed, in the user's words (empty: nothing to tell)
        QString volumeRecusado;    // why the study's volume was not kept (clinic server; empty: it was, or none came)
        QString casoDaPasta;       // the other case whose folder this case's files would have gone to
    };

    // Progress 0..100 with the text to show (empty: keep the text); called between files.
    std::function<void(int valor, const QString& texto)> progresso;
    // Picks one of several volume choices ("name N MB"); returns its index, -1 for none.
    std::function<int(const QStringList& escolhas)> escolherVolume;
    // A cloud case as the user knows it (patient, number) from its id; unset or empty: the id.
    std::function<QString(const QString& uid)> descreverCaso;

    // The most pictures and files of an attendance's list fetched: far above what an
    // attendance holds (tens), a bound against a hostile list; reaching it is told in
    // Resultado::erro and the rest of the list is left.
    static constexpr int LIMITE_IMAGENS_ATENDIMENTO = 1000;

    // The cloud case a downloaded file came from (its folder's ".casos.json"); empty when no
    // download of a case put it there.
    static QString casoDoArquivo(const QString& arquivo);
    // The other case whose files the folder holds (a case other than `uid` in its record,
    // and anything besides the record in the folder); empty when it holds none.
    static QString outroCasoNaPasta(const QString& pasta, const QString& uid);

    Resultado baixarClinica(const QString& enderecoBase, const QString& numero);
    Resultado baixarNuvem(const QString& uid);

    // Ends the download at once (the request waiting now included).
    void cancelar();
    bool cancelado() const { return m_cancelado; }

private:
    // Fetches url to alvo with the age limit; false when the server did not answer or the
    // download was cancelled (the caller then stops).
    // *obtido (may be null): the file was fetched whole now.
    // *erroArquivo (may be null): why this file was not kept, empty when it was.
    bool buscar(const QString& url, const QString& alvo, double limiteDias, Resultado& r, qint64 tamanhoListado = 0,
                bool* obtido = nullptr, QString* erroArquivo = nullptr);
    QString descrever(const QString& uid) const;
    void informar(int valor, const QString& texto = QString());

    bool m_cancelado = false;
};
