/*
 * Turns a rendered VTK image into a picture file or a print, and tells the user how it went. The
 * salvarCaptura overloads lead into capturarJanelaRender, which converts the pixels, crops if
 * asked, and then prints or writes. Its result is meant for concluirImagem, which adds a written
 * file to the gallery or passes a failure to avisarNaoGravado. That last step also raises a
 * file-wide count, which callers can compare before and after a picture.
 */
#include "CapturaImagem.h"

#include "IControleVistas.h"
#include "app/CParametros.h"
#include "app/IEventListener.h"

#include "ArquivoGravacao.h"
#include "persistence/GravacaoEstudo.h"
#include <QFileInfo>

#include <QSaveFile>
#include <QImageWriter>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <cmath>
#include <vtkCamera.h>
#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderLargeImage.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkSmartPointer.h>
#include <vtkWindowToImageFilter.h>

namespace
{
// The match is exact, including case, so a name such as "imprimir.jpg" is still a file.
bool ehImpressao(const QString& nome)
{
    return nome == QLatin1String("imprimir");
}

// Gives null when there is no current controller or it has no listener, so callers test the result
// before using it.
IEventListener* ouvinteAtual()
{
    IControleVistas* c = IControleVistas::controleAtual();
    return c ? c->ouvinte() : nullptr;
}
} // namespace

QImage imagemDaCaptura(vtkImageData* captura)
{
    if (!captura)
        return QImage();
    int d[3];
    captura->GetDimensions(d);
    const int w = d[0], h = d[1];
    const int componentes = captura->GetNumberOfScalarComponents();
    // The loop below reads three bytes per pixel, so an image with fewer components or another
    // scalar type yields a null QImage instead.
    if (w <= 0 || h <= 0 || componentes < 3 || captura->GetScalarType() != VTK_UNSIGNED_CHAR)
        return QImage();
    const unsigned char* p = static_cast<const unsigned char*>(captura->GetScalarPointer());
    QImage imagem(w, h, QImage::Format_RGB32);
    for (int i = 0; i < h; ++i) {
        // VTK stores the bottom row first and QImage the top row first. With h = 600, source row 0
        // goes to picture row 599.
        QRgb* linha = reinterpret_cast<QRgb*>(imagem.scanLine(h - 1 - i));
        // The cast makes the offset a size_t product, so a large capture does not overflow int.
        // Stepping by the component count skips an alpha byte if there is one.
        const unsigned char* q = p + static_cast<size_t>(i) * w * componentes;
        for (int j = 0; j < w; ++j, q += componentes)
            linha[j] = qRgb(q[0], q[1], q[2]);
    }
    return imagem;
}

bool capturarJanelaRender(vtkImageData* captura, const char* arquivo, int dpi, int quantidade, double raio,
                          bool imagemInteira)
{
    Q_UNUSED(quantidade);
    Q_UNUSED(raio);
    const QString nome = QString::fromLocal8Bit(arquivo ? arquivo : "");
    QImage imagem = imagemDaCaptura(captura);
    if (imagem.isNull() || nome.isEmpty())
        return false;

    if (nome.toLower().contains(QLatin1String("3d")) && !imagemInteira) {
        // Cut to the content: everything but the pure black background (unless switched off).
        const bool cortarPorCor = CParametros::getInstancia()->lerValor(QStringLiteral("cortarPorCor"))
                                  != QLatin1String("N");
        const int w = imagem.width(), h = imagem.height();
        // The bounds start inverted, so the first kept pixel sets all four, and a maxX still at -1
        // means that no pixel was kept.
        int minX = w, maxX = -1, minY = h, maxY = -1;   // picture rows
        for (int y = 0; y < h; ++y) {
            const QRgb* linha = reinterpret_cast<const QRgb*>(imagem.constScanLine(y));
            for (int x = 0; x < w; ++x) {
                // The mask drops the alpha byte, which is filled in for this format. With the
                // setting at "N" no pixel is skipped and the box covers the whole picture.
                if (cortarPorCor && (linha[x] & 0x00ffffff) == 0)
                    continue;
                minX = std::min(minX, x);
                maxX = std::max(maxX, x);
                minY = std::min(minY, y);
                maxY = std::max(maxY, y);
            }
        }
        if (maxX < 0)
            return false;   // nothing but background: no picture
        // The bounds are inclusive, hence the + 1: columns 10 to 109 make a width of 100.
        imagem = imagem.copy(minX, minY, maxX - minX + 1, maxY - minY + 1);
    }

    // QImage keeps its resolution per metre: 96 / 0.0254 is cut to 3779.
    const int pontosPorMetro = static_cast<int>(dpi / 0.0254);
    imagem.setDotsPerMeterX(pontosPorMetro);
    imagem.setDotsPerMeterY(pontosPorMetro);

    // Printing branches off before the format is taken from the name, since this name has no
    // extension. The answer is true whatever the user chose in the dialog.
    if (ehImpressao(nome)) {
        imprimirImagem(imagem);
        return true;
    }
    const QByteArray formato = nome.right(3).toUpper().toLatin1();
    // Written to a temporary file that replaces the target only when complete.
    ArquivoGravacao arquivoSaida(nome);
    if (!arquivoSaida.open(QIODevice::WriteOnly))
        return false;
    QImageWriter escritor(&arquivoSaida, formato);
    escritor.setQuality(95);
    if (!escritor.write(imagem)) {
        arquivoSaida.cancelWriting();
        return false;
    }
    // The result of commit is passed on, so a failure in that last step also counts as not
    // written.
    return arquivoSaida.commit();
}

bool salvarCaptura(vtkImageData* captura, const char* arquivo, int dpi)
{
    return capturarJanelaRender(captura, arquivo, dpi, 1, 1.0, false);
}

bool salvarCaptura(vtkImageData* captura, const char* arquivo, int dpi, int quantidade, double raio)
{
    return capturarJanelaRender(captura, arquivo, dpi, quantidade, raio, false);
}

void imprimirImagem(const QImage& imagem)
{
    QPrinter impressora(QPrinter::ScreenResolution);
    impressora.setOutputFileName(QStringLiteral("Filename"));
    QPrintDialog dialogo(&impressora);
    if (dialogo.exec() != QDialog::Accepted)
        return;
    QPainter pintor(&impressora);
    pintor.drawImage(0, 0, imagem);
    pintor.end();
}

bool concluirImagem(bool gravada, const QString& arquivo)
{
    IEventListener* ouvinte = ouvinteAtual();
    if (gravada) {
        if (ouvinte && !ehImpressao(arquivo))
            ouvinte->addGaleria(arquivo);
    } else {
        avisarNaoGravado(arquivo);
    }
    return gravada;
}

namespace
{
// Raised by avisarNaoGravado and not set back to zero here, so a single reading says little; the
// difference between two readings does.
int gNaoGravados = 0;
}

int contagemNaoGravados()
{
    return gNaoGravados;
}

// Counts the failure first, then builds the message and sends it to the listener, or to the log
// when there is none.
bool avisarNaoGravado(const QString& arquivo, bool video, const QString& motivo)
{
    ++gNaoGravados;
    QString texto = video ? textoIdioma(QStringLiteral("O vídeo não foi gravado:\n%0"),
                                        QStringLiteral("The video was not written:\n%0"))
                          : textoIdioma(QStringLiteral("A imagem não foi gravada:\n%0"),
                                        QStringLiteral("The picture was not written:\n%0"));
    // The name goes in before the cause is appended, so a percent sign in the cause is not taken
    // for a place marker.
    texto = texto.arg(arquivo);
    // A writer that did not say why: a trial write beside the file names what the system
    // says (a full disk, a file-size limit, a read-only medium).
    const QString causa = motivo.isEmpty() ? GravacaoEstudo::causaFalha(QFileInfo(arquivo).path()) : motivo;
    if (!causa.isEmpty())
        texto += QLatin1Char('\n') + causa;
    if (IEventListener* ouvinte = ouvinteAtual())
        ouvinte->showMessage(texto, QString(), arquivo);
    else
        gravarLog(texto);
    return false;
}

int pixelsPorMilimetros(double milimetros)
{
    // Adding 0.5 before floor rounds to the nearest integer: 10 mm is 37.8 pixels and gives 38.
    return static_cast<int>(std::floor(milimetros / 25.4 * 96.0 + 0.5));
}

int quantidadeNitidezCaptura(int k, int quantidade)
{
    // The half product is cut to an integer before the extra step for k = 4. With 50 as the
    // amount, k = 2 gives 50, while k = 4 gives 100 and then 130.
    int a = static_cast<int>(k * quantidade * 0.5);
    if (k == 4)
        a = static_cast<int>(a * 1.3);
    return a;
}
