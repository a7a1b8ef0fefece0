// The start window's examples and courses: the two galleries over the folders "exemplos"
// and "cursos" of the data folder, the course chooser, and the downloads of both from the
// maker's data service.
//
// A course is downloaded into a folder of its own outside "cursos" and takes the place of
// the listed course only once every file of its list has arrived: a download that fails
// leaves the course as it was (or absent) and keeps what did arrive for the next attempt.
#include "CfrmInicio.h"

#include "Atualizacao.h"
#include "CListaArquivosServidor.h"
#include "CParametros.h"
#include "CopiaPastas.h"
#include "DownloadDados.h"
#include "Perguntador.h"
#include "ui_CfrmInicio.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

void CfrmInicio::popularExemplos(int tipo)
{
    CParametros* p = CParametros::getInstancia();
    if (tipo == 0) {
        QString pasta = p->caminhoDados(QStringLiteral("exemplos"));
        popularPastas(&pasta, ui->lstExemplos);
    } else if (tipo == 1) {
        QString pasta = p->caminhoDados(QStringLiteral("cursos"));
        if (ui->cmbPastaCursos->currentIndex() > 0)
            pasta += QLatin1Char('/') + ui->cmbPastaCursos->currentText();
        popularPastas(&pasta, ui->lstCursos);
    }
}

void CfrmInicio::listarPastasCursos()
{
    const QStringList cursos = QDir(CParametros::getInstancia()->caminhoDados(QStringLiteral("cursos")))
                                   .entryList(QDir::Dirs | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                              QDir::Name | QDir::IgnoreCase);
    // Filling scans nothing: the caller lists the chosen course.
    const QSignalBlocker bloqueio(ui->cmbPastaCursos);
    ui->cmbPastaCursos->clear();
    ui->cmbPastaCursos->addItem(textoIdioma(QStringLiteral("Todos"), QStringLiteral("All")));
    ui->cmbPastaCursos->addItems(cursos);
    ui->cmbPastaCursos->setCurrentIndex(0);
}

void CfrmInicio::btnDownloadExemplosClick()
{
    CParametros* p = CParametros::getInstancia();
    const QObject* origem = sender();
    bool completo = true;
    QString motivo;
    if (origem == ui->btnDownloadCurso) {
        const QString curso = ui->txtNomeCurso->text().trimmed();
        // An empty name, or one that would name a folder outside "cursos", does nothing.
        if (curso.isEmpty() || curso.contains(QLatin1Char('/')) || curso.contains(QLatin1Char('\\'))
            || curso == QLatin1String(".") || curso == QLatin1String(".."))
            return;
        p->gravarValor(QStringLiteral("nomeCurso"), curso, true);
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CListaArquivosServidor lista;
        sincronizarPastaServidor(lista, 3, QStringLiteral("cursos"), QString::fromLatin1(curso.toLatin1()));
        const QString destino = p->caminhoDados(QStringLiteral("cursos/"), curso);
        // The download folder lies outside "cursos", so the gallery never lists a half course.
        const QString parcial = p->caminhoDados(QStringLiteral("cursos-download/"), curso);
        // What the course already has is not fetched again.
        copiarFaltantes(destino, parcial, true);
        completo = lista.temArqs
                   && baixarArquivosComProgresso(lista, QStringLiteral("cursos"), parcial + QLatin1Char('/'),
                                                 QLatin1Char('/') + curso, this, &motivo);
        // The old course goes only once the new one stands in its place.
        if (completo
            && substituirPasta(parcial, destino, parcial + QStringLiteral(".antigo"), false) != TrocaPasta::Feita) {
            completo = false;
            gravarLog(QStringLiteral("Curso baixado nao pode substituir a pasta ") + destino);
        }
        listarPastasCursos();
        popularExemplos(1);
        consultarMensagens(QStringLiteral("curso-") + QString::fromLatin1(curso.toLatin1()));
        QApplication::restoreOverrideCursor();
    } else if (origem == ui->btnDownloadExemplos) {
        QApplication::setOverrideCursor(Qt::WaitCursor);
        CListaArquivosServidor lista;
        sincronizarPastaServidor(lista, 3, QStringLiteral("exemplos"));
        completo = lista.temArqs
                   && baixarArquivosComProgresso(lista, QStringLiteral("exemplos"),
                                                 p->caminhoDados(QStringLiteral("exemplos/")), QString(), nullptr,
                                                 &motivo);
        btnExemplosClick();
        QApplication::restoreOverrideCursor();
    }
    if (completo)
        Perguntador::atual()->informacao(this, QStringLiteral("Download"),
                                         textoIdioma(QString::fromUtf8("Download Concluído!"),
                                                     QStringLiteral("Download Finished!")));
    else
        Perguntador::atual()->aviso(
            this, QStringLiteral("Download"),
            textoIdioma(QString::fromUtf8("O download não terminou: faltam arquivos. O que já chegou fica guardado "
                                          "para a próxima tentativa."),
                        QStringLiteral("The download did not finish: files are missing. What did arrive is kept "
                                       "for the next attempt."))
                + (motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo));
}
