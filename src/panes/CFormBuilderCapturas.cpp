// The captures of a view window: pictures (and the cross-section window's video) saved into
// the study's project folder under names built from the window's prefix, its size, height or
// grid settings, its page and oblique section, and a counter that never overwrites a file.
#include "CFormBuilder.h"
#include "NomeArquivoSeguro.h"

#include "AnotacoesSaida.h"
#include "CapturaImagem.h"
#include "CapturaJanela.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "CFatias.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "IEventListener.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <vtkImageData.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

#include <algorithm>
#include <cmath>

namespace {

// Plays a short sound file without waiting (the desktop's sound player, when there is one).
void tocarSomCaptura(const QString& arquivo)
{
    // The result is ignored: if the player cannot be started, the capture goes on without a sound.
    QProcess::startDetached(QStringLiteral("paplay"), {arquivo});
}

// Each window type has only some of the combo boxes, so a missing one gives an empty text instead
// of a crash; the file name then holds a bare underscore in that place.
QString textoCombo(const QComboBox* combo)
{
    return combo ? combo->currentText() : QString();
}

} // namespace

// Chooses the kind of capture from the button that sent the signal. The work is done by
// gravarCaptura, or by printScreen for the window as it is shown.
void CFormBuilder::salvar(bool forcarCaptura, bool semRecortar)
{
    if (!atualizarExame())
        return;
    // A coronal, sagittal or axial window sliced along another axis is refused with a message and
    // nothing is saved. A forced capture skips this check, and so does a window whose own axis is
    // the sliced one.
    if (exame->eixoFatia != 0 && tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial && !forcarCaptura &&
        exame->eixoFatia != tipo) {
        if (exame->ouvinte)
            exame->ouvinte->showMessage(textoIdioma(QStringLiteral("No Modo fatiado a imagem pode sair cortada"),
                                                    QStringLiteral("Using sliced mode the image could be cropped!")),
                                        QStringLiteral("ltr.modofatiadocortada"), QString());
        return;
    }
    CParametros::getInstancia()->criarPasta(exame->pastaProjeto);
    // The member is refreshed as well as used here, because printScreen builds its file name from
    // nome.
    if (cmbPrefixo)
        nome = cmbPrefixo->currentText();

    // sender() is null when the function is called directly and not through a signal. The name is
    // then empty, and the capture is a normal one unless it is forced.
    const QString origem = sender() ? sender()->objectName() : QString();
    // The HD and video buttons are tested before forcarCaptura, so forcing does not change what
    // they do. HD and video use mode 4, the ordinary save mode 2.
    if (origem == QLatin1String("btnSalvarHD")) {
        gravarCaptura(QFile::encodeName(nome).constData(), tipo, 4);
    } else if (origem == QLatin1String("btnSalvaVideo")) {
        if (CConjuntoJanelas* janelas = janelasPanoramicas()) {
            CFatias* cortes = janelas->getPainelCortes();
            // The movie shows one section at a time, so the pane is set to a single cell and drawn
            // again before the recording starts.
            cortes->setGrade(1, 1);
            cortes->setQualidade(cortes->qualidade);
            cortes->renderizar();
        }
        // The name "video" acts as a switch: gravarCaptura compares the prefix with it and then
        // writes an .avi instead of pictures.
        gravarCaptura("video", tipo, 4);
    } else if (origem == QLatin1String("btnPrintScreen") || forcarCaptura) {
        // Only the button adds the picture to the gallery; a forced capture just writes the file.
        printScreen(origem == QLatin1String("btnPrintScreen"), semRecortar);
    } else {
        gravarCaptura(QFile::encodeName(nome).constData(), tipo, 2);
    }

    // The camera sound of the application folder.
    const QString som = QCoreApplication::applicationDirPath() + QStringLiteral("/camera.wav");
    if (QFileInfo::exists(som))
        tocarSomCaptura(som);
}

void CFormBuilder::gravarCaptura(const char* nomeCaptura, int tipoJanela, int modo)
{
    if (!atualizarExame())
        return;
    CParametros* p = CParametros::getInstancia();
    p->criarPasta(exame->pastaProjeto);
    const QString pasta = exame->pastaProjeto;
    // The prefix is the window's combo text (or a typed name): one safe file-name component,
    // so that it names a file in the project folder and nowhere else.
    const QString prefixo = nomeArquivoSeguro(QFile::decodeName(nomeCaptura ? nomeCaptura : ""));
    const bool video = prefixo == QLatin1String("video");

    // The three middle parts of the name: grid, size or height, and step. Types outside these
    // branches, such as the 3D window, leave them empty, so a name can be as short as
    // prefix_1.jpg.
    QString s1, s2, s3;
    if (tipoJanela >= TipoVista::Coronal && tipoJanela <= TipoVista::Axial) {
        s1 = QStringLiteral("_1x1");
        s2 = QLatin1Char('_') + textoCombo(cmbTamanhos);
        s3 = QStringLiteral("_1");
    } else if (tipoJanela == TipoVista::Panoramica || tipoJanela == 7) {
        s1 = QStringLiteral("_1x1");
        s2 = QLatin1Char('_') + textoCombo(cmbAlturaPan);
        s3 = QStringLiteral("_1");
    } else if (tipoJanela == TipoVista::Transversal) {
        s1 = QLatin1Char('_') + textoCombo(cmbCortesRelacao);
        s2 = QLatin1Char('_') + textoCombo(cmbTamanhos);
        // The 'g' format drops trailing zeros: a step of 1 gives _1 and a step of 0.5 gives _0.5.
        s3 = QLatin1Char('_') + QString::number(cmbPasso ? cmbPasso->value() : 1.0, 'g', 6);
    }

    CConjuntoJanelas* janelas = janelasPanoramicas();
    CFatias* painelCortes = janelas ? janelas->getPainelCortes() : nullptr;
    int paginas = 1;
    if (tipoJanela == TipoVista::Transversal) {
        // The value is cut, not rounded: 2.75 saves two pages, and 0.5 becomes 0 and is refused
        // with the message below. Other window types keep a single page.
        paginas = spnPaginas ? int(spnPaginas->value()) : 1;
        if (paginas == 0)
            p->mostrarMensagem(textoIdioma(QStringLiteral("A quantidade de páginas não pode estar com valor zerado!"),
                                           QStringLiteral("Page count zero is not allowed")),
                               QStringLiteral("ltr.paginazerada"));
        if (paginas <= 0)
            return;
    }
    const int paginasPainel = painelCortes ? painelCortes->paginas : 1;
    // The page suffix appears only when there is more than one page. The cross-section window
    // counts its own spin box, the axial window the pages of the cross-section pane.
    const bool comPaginas = (tipoJanela == TipoVista::Transversal && paginas > 1) ||
                            (tipoJanela == TipoVista::Axial && paginasPainel > 1);
    const int numeroObliquo = exame->conjuntoCortes ? exame->conjuntoCortes->indiceObliquoAtual : 0;
    const QString sufixoObliquo =
        p->obliquoNoArquivo == 1 ? QStringLiteral("_OB") + QString::number(numeroObliquo) : QString();
    // The distance one full page covers: 2 rows of 3 columns with a spacing of 1.5 give 9. It is
    // worked out once, so the moves forward and the move back below use the same value.
    const double passoPagina =
        painelCortes ? painelCortes->linhas * painelCortes->colunas * painelCortes->espacamento : 0.0;

    QString nomeCurto;
    // The counter is not reset between pages: if the first page had to go up to 3, the second
    // starts its search at 3.
    int contador = 1;
    // Every file that was not written is told; a capture with one makes no capture phase.
    bool gravouTudo = true;
    auto conferir = [&](bool gravado, const QString& arquivo) {
        if (!gravado)
            gravouTudo = avisarNaoGravado(arquivo, video);
    };
    for (int pagina = 1; pagina <= paginas; ++pagina) {
        const QString sufixoPagina = comPaginas ? QStringLiteral("_Pg") + QString::number(pagina) : QString();
        // The first arg call fills the lower markers together, and the counter then takes the only
        // one left. A movie name leaves out the page and oblique suffixes.
        auto montar = [&]() {
            if (video)
                return QStringLiteral("%0/%1%2%3%4_%5.avi").arg(pasta, prefixo, s1, s2, s3).arg(contador);
            return QStringLiteral("%0/%1%2%3%4%5%6_%7.jpg")
                .arg(pasta, prefixo, s1, s2, s3, sufixoPagina, sufixoObliquo)
                .arg(contador);
        };
        QString arquivo = montar();
        // Counts up to the first free name: with _1 and _2 on disk the picture becomes _3.
        while (QFileInfo::exists(arquivo)) {
            ++contador;
            arquivo = montar();
        }
        // The name without folder and counter, kept for the capture phase made at the end. After
        // several pages it is the name of the last one.
        nomeCurto = QStringLiteral("%0%1%2%3%4%5.jpg").arg(prefixo, s1, s2, s3, sufixoPagina, sufixoObliquo);

        conferir(video ? gravarVideoCortes(arquivo) : gravarImagem(arquivo, modo), arquivo);
        // The annotations the measurement overlay exported for this picture go next to it.
        AnotacoesSaida::moverPara(arquivo + QStringLiteral(".dx"));

        if ((tipoJanela == TipoVista::Axial || tipoJanela == TipoVista::Panoramica) && !video) {
            const bool mip = tipoJanela == TipoVista::Panoramica && cmbPan && cmbPan->currentIndex() == 1;
            // These copies carry the oblique index but no counter, so a second capture with the
            // same settings uses the same path again.
            const QString base = QStringLiteral("%0/%1_%2%3%4%5%6_%7%8.jpg");
            auto copia = [&](const char* inicio) {
                return base.arg(pasta, QLatin1String(inicio), prefixo, s1, s2, s3, sufixoPagina)
                    .arg(numeroObliquo)
                    .arg(mip ? QStringLiteral("MIP") : QString());
            };
            if (pagina == 1 && p->salvarSR_DV && exame->perfilExibicao) {
                CPerfilExibicao* perfil = exame->perfilExibicao;
                // The profile belongs to the study and is shared, so the three flags are put back
                // after the copies. SD is drawn without reference and selection; SR keeps those
                // off and drops the ruler too, so the order matters.
                const bool referencia = perfil->referencia, selecao = perfil->selecao, regua = perfil->regua;
                perfil->referencia = false;
                perfil->selecao = false;
                conferir(gravarImagem(copia("SD"), modo), copia("SD"));
                perfil->regua = false;
                conferir(gravarImagem(copia("SR"), modo), copia("SR"));
                perfil->referencia = referencia;
                perfil->selecao = selecao;
                perfil->regua = regua;
            }
            if (janelas && painelCortes && painelCortes->paginas > 1) {
                CFatias* pan = janelas->getPainelPanoramico();
                // The page count is kept aside because the loop sets it to 1, so that the pane
                // stands for one page at a time while the panoramic is drawn.
                const int paginasSalvas = painelCortes->paginas;
                const double primeira = painelCortes->primeiraPosicao;
                const double posicao = painelCortes->posicao;
                for (int j = 0; j < paginasSalvas; ++j) {
                    painelCortes->paginas = 1;
                    // With a first position of 10 and a page distance of 9, the pages start at 10,
                    // 19 and 28. The current position moves along only in mode 1.
                    painelCortes->primeiraPosicao = primeira + j * passoPagina;
                    if (painelCortes->getModoCortes() == 1)
                        painelCortes->posicao = posicao + j * passoPagina;
                    pan->renderizar();
                    if (tipoJanela == TipoVista::Axial)
                        painelCortes->marcarRegua();
                    // Cuts the four characters of ".jpg" and puts the page after the counter:
                    // name_1.jpg gives name_1_Pg2.jpg. Movies do not reach this block, so the
                    // length always fits.
                    const QString paginaArquivo = arquivo.left(arquivo.size() - 4) + QStringLiteral("_Pg")
                                                  + QString::number(j + 1) + QStringLiteral(".jpg");
                    conferir(gravarImagem(paginaArquivo, modo), paginaArquivo);
                }
                // All three values are restored before the pane is marked as changed, so its next
                // drawing starts from the user's own settings.
                painelCortes->paginas = paginasSalvas;
                painelCortes->primeiraPosicao = primeira;
                painelCortes->posicao = posicao;
                painelCortes->marcarAlterado();
            }
        }
        if (tipoJanela == TipoVista::Transversal && paginas > 1 && painelCortes) {
            // The pane moves on after every page, the last one included, so the way back below is
            // the full page count: three pages of 9 go forward 27 and return 27.
            painelCortes->deslocar(passoPagina);
            painelCortes->renderizar();
        }
    }
    if (tipoJanela == TipoVista::Transversal && paginas > 1 && painelCortes) {
        painelCortes->deslocar(-paginas * passoPagina);
        painelCortes->renderizar();
    }
    // A capture phase is made only for a volume study and a call that came through a signal. The
    // current phase is put back afterwards, so saving a picture does not change what the user is
    // working on.
    if (sender() && exame->modoAbertura == ModoAbertura::Volume && gravouTudo) {
        CFases* atual = exame->faseAtual;
        exame->novaFaseCaptura(nomeCurto);
        exame->faseAtual = atual;
    }
}

// Writes one picture by the route that suits the window: panoramic and cross-section panes save
// themselves, the others go through salvarImagemVista. The path is listed before the writing, so
// capturasGravadas also holds files that failed.
bool CFormBuilder::gravarImagem(const QString& arquivo, int modo)
{
    capturasGravadas << arquivo;
    CConjuntoJanelas* janelas = janelasPanoramicas();
    if ((tipo == TipoVista::Panoramica || tipo == TipoVista::Transversal) && janelas) {
        CFatias* painel = janelas->getPainel(tipo);
        if (!painel)
            return false;
        CPerfilExibicao* perfil = exame->perfilExibicao;
        if (perfil) {
            // The capture settings must be in place before the pane is drawn, and the drawing must
            // come before the save. Afterwards the scale returns to 2 and a second drawing brings
            // back the screen view.
            perfil->capturando = true;
            perfil->escala = modo;
        }
        painel->renderizar();
        const bool ok = painel->salvarImagem(arquivo, modo);
        if (perfil) {
            perfil->capturando = false;
            perfil->escala = 2;
        }
        painel->renderizar();
        return ok;
    }
    return salvarImagemVista(exame, QFile::encodeName(arquivo).constData(), tipo, modo);
}

bool CFormBuilder::gravarVideoCortes(const QString& arquivo)
{
    // The cross-section pane's real-size capture with an ".avi" name: the movie of the
    // cross-sections walking their range.
    // (The video button is the cross-section window's.)
    return gravarImagem(arquivo, 4);
}

// Finds the render window behind this view by its type and saves what it shows, without the
// capture profile, the pages or the extra copies of gravarCaptura.
void CFormBuilder::printScreen(bool blnAddGaleria, bool semRecortar)
{
    if (!atualizarExame())
        return;
    vtkRenderWindow* janela = nullptr;
    vtkRenderer* renderer = nullptr;
    if (tipo == TipoVista::Vista3d) {
        if (exame->volume3d) {
            janela = exame->volume3d->janela;
            renderer = exame->volume3d->renderer;
        }
    } else if (tipo == TipoVista::Panoramica) {
        if (CConjuntoJanelas* janelas = janelasPanoramicas()) {
            janela = janelas->getPainelPanoramico()->getRenderWindow();
            renderer = janelas->getPainelPanoramico()->getRenderer();
        }
    } else if (exame->conjuntoCortes) {
        // A study may lack the slice set or this slice, and a slice may lack a window, so each
        // step is tested before the next one uses it.
        if (CCorte2d* vista = exame->conjuntoCortes->getCorte(tipo)) {
            janela = vista->getJanela();
            renderer = janela && janela->GetRenderers() ? janela->GetRenderers()->GetFirstRenderer() : nullptr;
        }
    }
    QString s1, s2, s3;
    if (tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial) {
        s1 = QStringLiteral("_1x1");
        s2 = QLatin1Char('_') + textoCombo(cmbTamanhos);
        s3 = QStringLiteral("_1");
    }
    int contador = 1;
    auto montar = [&]() {
        // Same scheme as gravarCaptura but without page and oblique parts, so both kinds of
        // capture can compete for one name; the search below then takes the next free number.
        return QStringLiteral("%0/%1%2%3%4_%5.jpg").arg(exame->pastaProjeto, nome, s1, s2, s3).arg(contador);
    };
    QString arquivo = montar();
    while (QFileInfo::exists(arquivo)) {
        ++contador;
        arquivo = montar();
    }
    ultimaCaptura = arquivo;
    capturasGravadas << arquivo;
    // The window as shown, at its size (96 dpi), optionally joining the study's gallery.
    (void)renderer;
    (void)semRecortar;
    // The gallery is offered the file only after it was written, and only when a main window is
    // registered to receive it.
    if (!gravarJanelaJpeg(janela, arquivo, 1))
        avisarNaoGravado(arquivo);
    else if (blnAddGaleria)
        if (IEventListener* ouvinte = CParametros::getInstancia()->janelaPrincipal)
            ouvinte->addGaleria(arquivo);
}
