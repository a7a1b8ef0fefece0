#include "CCodificadorVideo.h"

#include "ArquivoGravacao.h"
#include "DestinoGravacao.h"

#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>
#include <QStringList>

#include <cstdio>

CCodificadorVideo::CCodificadorVideo(const QString& programa) : programa(programa) {}

CCodificadorVideo::~CCodificadorVideo()
{
    if (processo.state() != QProcess::NotRunning)
        cancelar();
}

bool CCodificadorVideo::iniciar(const QString& arquivo, int l, int a, int fps)
{
    erro.clear();
    quadros = 0;
    largura = l;
    altura = a;
    destino = arquivo;
    const QString caminhoPrograma = QFileInfo(programa).isAbsolute()
                                        ? programa
                                        : QStandardPaths::findExecutable(programa);
    if (caminhoPrograma.isEmpty() || !QFileInfo(caminhoPrograma).isExecutable()) {
        erro = QStringLiteral("the video encoder \"%1\" is not installed").arg(programa);
        return false;
    }
    if (l <= 0 || a <= 0 || fps <= 0) {
        erro = QStringLiteral("invalid frame size or rate");
        return false;
    }
    const QString formato = arquivo.endsWith(QLatin1String(".avi"), Qt::CaseInsensitive) ? QStringLiteral("avi")
                                                                                          : QStringLiteral("mp4");
    // A new file of its own beside the target (the encoder opens whatever a name leads to: a
    // link left at a fixed name would be written through).
    temporario = ArquivoGravacao::criarTemporario(arquivo, &erro);
    if (temporario.isEmpty())
        return false;
    const QStringList argumentos = {
        QStringLiteral("-y"), QStringLiteral("-loglevel"), QStringLiteral("error"),
        QStringLiteral("-f"), QStringLiteral("rawvideo"), QStringLiteral("-pix_fmt"), QStringLiteral("rgb24"),
        QStringLiteral("-s"), QStringLiteral("%1x%2").arg(l).arg(a),
        QStringLiteral("-r"), QString::number(fps),
        QStringLiteral("-i"), QStringLiteral("-"),
        // Rows arrive bottom first; encoders want even sizes.
        QStringLiteral("-vf"), QStringLiteral("vflip,scale=trunc(iw/2)*2:trunc(ih/2)*2"),
        QStringLiteral("-c:v"), QStringLiteral("mpeg4"), QStringLiteral("-q:v"), QStringLiteral("3"),
        QStringLiteral("-pix_fmt"), QStringLiteral("yuv420p"),
        QStringLiteral("-f"), formato, temporario,
    };
    processo.setProcessChannelMode(QProcess::SeparateChannels);
    processo.start(caminhoPrograma, argumentos);
    if (!processo.waitForStarted(10000)) {
        QFile::remove(temporario);
        erro = QStringLiteral("the video encoder did not start: %1").arg(processo.errorString());
        return false;
    }
    return true;
}

namespace {
// What the encoder said on its error channel when it stopped taking frames ("...: No space
// left on device"): it says it as it ends, so it is given a moment to end.
QString motivoEncoder(QProcess& processo)
{
    if (processo.state() != QProcess::NotRunning)
        processo.waitForFinished(5000);
    const QStringList linhas =
        QString::fromLocal8Bit(processo.readAllStandardError()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // The last lines name the cause; the first ones may repeat a whole log.
    return linhas.mid(qMax(0, linhas.size() - 3)).join(QStringLiteral("; ")).trimmed();
}
} // namespace

bool CCodificadorVideo::escreverQuadro(const unsigned char* rgb)
{
    if (processo.state() != QProcess::Running) {
        erro = QStringLiteral("the video encoder stopped: %1").arg(motivoEncoder(processo));
        return false;
    }
    const qint64 n = static_cast<qint64>(largura) * altura * 3;
    const char* p = reinterpret_cast<const char*>(rgb);
    qint64 escrito = 0;
    while (escrito < n) {
        const qint64 r = processo.write(p + escrito, n - escrito);
        if (r < 0) {
            const QString motivo = motivoEncoder(processo);
            erro = motivo.isEmpty() ? QStringLiteral("the video encoder stopped")
                                    : QStringLiteral("the video encoder stopped: %1").arg(motivo);
            return false;
        }
        escrito += r;
        // Keep the pipe from growing without bound.
        while (processo.bytesToWrite() > 8 * n)
            if (!processo.waitForBytesWritten(30000)) {
                const QString motivo = motivoEncoder(processo);
                erro = motivo.isEmpty() ? QStringLiteral("the video encoder does not take frames")
                                        : QStringLiteral("the video encoder stopped: %1").arg(motivo);
                return false;
            }
    }
    ++quadros;
    return true;
}

bool CCodificadorVideo::terminar()
{
    while (processo.bytesToWrite() > 0 && processo.state() == QProcess::Running)
        if (!processo.waitForBytesWritten(30000))
            break;
    processo.closeWriteChannel();
    if (!processo.waitForFinished(120000)) {
        processo.kill();
        processo.waitForFinished(5000);
        erro = QStringLiteral("the video encoder did not finish");
        QFile::remove(temporario);
        return false;
    }
    if (processo.exitStatus() != QProcess::NormalExit || processo.exitCode() != 0) {
        erro = QStringLiteral("the video encoder failed: %1").arg(QString::fromLocal8Bit(processo.readAllStandardError()).trimmed());
        QFile::remove(temporario);
        return false;
    }
    // The encoder's file on the disk, then renamed over the target (the one writer's step).
    const QString feito = temporario;
    temporario.clear();
    return ArquivoGravacao::confirmarTemporario(feito, destino, &erro);
}

void CCodificadorVideo::cancelar()
{
    processo.kill();
    processo.waitForFinished(5000);
    if (!temporario.isEmpty())
        QFile::remove(temporario);
}
