// The probe's export and PACS subcommands (see TavukoProbe.cpp for the output rules):
//   pacs-find AET@HOST:PORT PATIENT_NAME [--as AET:PORT]
//   pacs-move AET@HOST:PORT STUDY_UID FOLDER [--as AET:PORT]
//   export-dicom STUDY FOLDER
//   anonymize STUDY FOLDER
//   export-mesh STUDY OUT.stl|OUT.obj
//   fetch URL FILE   downloads through the program's file download (the one the clinic and
//                    cloud downloads use); prints bytes=N status=S, or the reason and exit 1
// The calling AE title and receiving port come from the settings "PacsAETitle" and
// "PacsPortaSCP" (defaults "VEZIZ" and 1225); --as overrides them.
#include "SondaExportacao.h"

#include "AbrirComoOPrograma.h"
#include "CParametros.h"
#include "ExportacaoDicom.h"
#include "Http.h"
#include "Pacs.h"
#include "Superficie.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>

#include <cstdio>

namespace {

// Returns 1 so that a command can print its reason and end with the failure status in one
// statement, "return falhar(...)". The reason goes to stderr, which leaves stdout to the key=value
// lines.
int falhar(const QString& texto)
{
    std::fprintf(stderr, "%s\n", texto.toLocal8Bit().constData());
    return 1;
}

void linha(const char* chave, const QString& valor)
{
    std::printf("%s=%s\n", chave, valor.toLocal8Bit().constData());
}

// Fills `c` in three steps: the settings, then --as over them, then the address of the remote
// side. `args` is changed in place: the --as pair is taken out, so callers can count and index the
// positional arguments wherever the option stood. On false, `erro` holds the reason.
bool conexaoDeArgumentos(QStringList& args, ConexaoPacs& c, QString& erro)
{
    CParametros* p = CParametros::getInstancia();
    c.aeChamador = p->lerValor(QStringLiteral("PacsAETitle"));
    if (c.aeChamador.isEmpty())
        c.aeChamador = QStringLiteral("VEZIZ");
    // toInt gives 0 for an empty or non-numeric setting, so the test below covers a missing value
    // as well as a negative one.
    c.portaLocal = p->lerValor(QStringLiteral("PacsPortaSCP")).toInt();
    if (c.portaLocal <= 0)
        c.portaLocal = 1225;
    const int i = args.indexOf(QStringLiteral("--as"));
    if (i >= 0) {
        // value() gives an empty string when --as is the last argument; no colon is then found and
        // the test below rejects it.
        const QString valor = args.value(i + 1);
        const int dois = valor.lastIndexOf(':');
        bool ok = false;
        const int porta = valor.mid(dois + 1).toInt(&ok);
        // `dois` is -1 without a colon and 0 with an empty title. The test is needed besides `ok`:
        // for "1225" alone, mid(0) is the whole text and parses as a valid port. "CLIN:11112"
        // gives dois = 4, title "CLIN" and port 11112.
        if (dois <= 0 || !ok || porta <= 0 || porta > 65535) {
            erro = QStringLiteral("--as wants AET:PORT");
            return false;
        }
        c.aeChamador = valor.left(dois);
        c.portaLocal = porta;
        // The same index twice: once --as is gone, its value has moved into position i.
        args.removeAt(i);
        args.removeAt(i);
    }
    if (!lerEnderecoPacs(args.value(0), c)) {
        erro = QStringLiteral("the PACS address must read AET@HOST:PORT");
        return false;
    }
    return true;
}

// Opens the study as the program does; null with the reason printed.
std::unique_ptr<CControleExame> abrirEstudo(const QString& caminho)
{
    QString erro;
    auto controle = sonda::abrir(caminho, &erro);
    // simplified() folds line breaks, so the reason stays on one line. The reason is printed here,
    // and callers only have to return 1 on null.
    if (!controle)
        falhar(erro.isEmpty() ? QStringLiteral("the study did not open") : erro.simplified());
    return controle;
}

} // namespace

// Runs the one branch that matches `comando` and returns the exit status. `args` is a copy, which
// conexaoDeArgumentos may shorten freely.
int executarSondaExportacao(const QString& comando, QStringList args, bool& tratado)
{
    tratado = true;
    QElapsedTimer relogio;
    relogio.start();
    if (comando == QLatin1String("pacs-find") || comando == QLatin1String("pacs-move")) {
        ConexaoPacs c;
        QString erro;
        if (!conexaoDeArgumentos(args, c, erro))
            return falhar(erro);
        if (comando == QLatin1String("pacs-find")) {
            // Counted after the --as pair was removed: the address and the name remain.
            if (args.size() != 2)
                return falhar(QStringLiteral("usage: pacs-find AET@HOST:PORT PATIENT_NAME [--as AET:PORT]"));
            const ResultadoPacs r = consultarPacsDetalhado(c, args[1]);
            if (!r.ok)
                return falhar(r.erro);
            for (const QString& nome : r.pacientes)
                linha("patient", nome);
            // One arg() call with all four values substitutes them in a single pass, so a "%1"
            // inside a patient's name is not replaced in turn.
            for (const EstudoPacs& e : r.estudos)
                linha("study", QStringLiteral("%1 patient=%2 id=%3 date=%4").arg(e.uidEstudo, e.paciente, e.idPaciente, e.data));
            if (!r.aviso.isEmpty())
                linha("warning", r.aviso);
            linha("patients", QString::number(r.pacientes.size()));
            linha("studies", QString::number(r.estudos.size()));
        } else {
            if (args.size() != 3)
                return falhar(QStringLiteral("usage: pacs-move AET@HOST:PORT STUDY_UID FOLDER [--as AET:PORT]"));
            const ResultadoPacs r = moverEstudoPacs(c, args[1], args[2]);
            // Only r.ok decides the exit status; failed and refused counts are printed below and
            // still end in 0.
            if (!r.ok)
                return falhar(r.erro);
            linha("folder", r.pasta);
            linha("received", QString::number(r.recebidos));
            linha("failed", QString::number(r.falhas));
            linha("refused", QString::number(r.recusados));
            if (!r.aviso.isEmpty())
                linha("warning", r.aviso);
        }
        linha("ms", QString::number(relogio.elapsed()));
        return 0;
    }
    if (comando == QLatin1String("anonymize")) {
        if (args.size() != 2)
            return falhar(QStringLiteral("usage: anonymize STUDY FOLDER"));
        const ResultadoExportacao r = anonimizarPastaDicom(args[0], args[1]);
        // The counts are printed before the outcome is judged, so they reach stdout even when the
        // command ends with 1.
        linha("written", QString::number(r.escritos));
        linha("failed", QString::number(r.falhas));
        linha("ms", QString::number(relogio.elapsed()));
        if (r.escritos == 0 && r.falhas == 0)
            return falhar(QStringLiteral("no DICOM file found in %1").arg(args[0]));
        return r.falhas ? falhar(r.erro) : 0;
    }
    if (comando == QLatin1String("export-dicom") || comando == QLatin1String("export-mesh")) {
        if (args.size() != 2)
            return falhar(QStringLiteral("usage: %1 STUDY OUT").arg(comando));
        auto controle = abrirEstudo(args[0]);
        if (!controle)
            return 1;
        // restart() returns the opening time and sets the clock back to zero, so the "ms" printed
        // later covers the export alone.
        linha("open_ms", QString::number(relogio.restart()));
        if (comando == QLatin1String("export-dicom")) {
            // As the multi-file export dialog's defaults: the study's tags copied, inverted.
            const QString prefixo = args[1].endsWith('/') ? args[1] : args[1] + '/';
            const ResultadoExportacao r =
                exportarSerieDicom(controle->getImagemAtual(), QFile::encodeName(prefixo).constData(), true, true);
            linha("written", QString::number(r.escritos));
            linha("failed", QString::number(r.falhas));
            linha("ms", QString::number(relogio.elapsed()));
            return r.ok() ? 0 : falhar(r.erro);
        }
        if (!exportarSuperficie(controle->getImagemAtual(), args[1], 400.0f))
            return falhar(QStringLiteral("%1 was not written").arg(args[1]));
        linha("file", args[1]);
        // The size is read from the file on disk after the export has returned.
        linha("bytes", QString::number(QFileInfo(args[1]).size()));
        linha("ms", QString::number(relogio.elapsed()));
        return 0;
    }
    if (comando == QLatin1String("fetch")) {
        if (args.size() != 2)
            return falhar(QStringLiteral("usage: fetch URL FILE"));
        const CUrlDownload::Relatorio r = baixarParaArquivoRelatorio(args[0], args[1]);
        if (r.resultado != CUrlDownload::Sucesso)
            return falhar(QStringLiteral("fetch failed: %1 (bytes=%2 status=%3)")
                              .arg(textoFalhaHttp(r))
                              .arg(r.bytes)
                              .arg(r.status));
        std::printf("bytes=%lld status=%d\n", static_cast<long long>(r.bytes), r.status);
        linha("ms", QString::number(relogio.elapsed()));
        return 0;
    }
    // No branch matched. The probe's main ignores the 2 when `tratado` is false and goes on to its
    // own usage check.
    tratado = false;
    return 2;
}
