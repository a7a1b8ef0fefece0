// The dispatcher's output, preset and tool-window commands: pictures and videos of the
// study, the 3-D and 2-D filter files, the evaluation's reference geometry, the filter
// lists' presets and the tool windows that work on the open study.
#include "VUXQuilm.h"

#include "CBuildPST.h"
#include "CapturaImagem.h"
#include "CapturaJanela.h"
#include "ImagemVista.h"
#include "CConjuntoJanelas.h"
#include "CControleExame.h"
#include "AdaptadorControleVistas.h"
#include "CExportarSTL.h"
#include "DestinoGravacao.h"
#include "CFases.h"
#include "CFatias.h"
#include "CFiltro3d.h"
#include "CFiltro3dPST.h"
#include "CParametros.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "NomeArquivoSeguro.h"
#include "NomeArquivoUsuario.h"
#include "Perguntador.h"
#include "RegistroJanelas.h"
#include "ResolvedorCaminho.h"
#include "Ui_VUXQuilm.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "vuxVideo.h"
#include "persistence/TipoVista.h"

#include <QDir>

#include <QAbstractItemModel>
#include <QComboBox>
#include <QDialog>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QUrl>

#include <memory>

// Returns the stored dialog by reference, so a caller can put another function in its place.
// Whatever stands there must fill the values and return true, or return false to cancel; the
// built-in one leaves the values untouched when it is cancelled.
std::function<bool(VUXQuilm::ValoresVideo*)>& VUXQuilm::dialogoVideo()
{
    static std::function<bool(ValoresVideo*)> dialogo = [](ValoresVideo* v) {
        QDialog caixa;
        caixa.setMinimumWidth(300);
        caixa.setMinimumHeight(150);
        auto* grade = new QGridLayout(&caixa);
        // Labels and fields are created without a parent; adding them to the grid makes the dialog
        // their owner, and they are deleted with it when the function ends.
        auto linha = [&](int l, const QString& rotulo, QWidget* campo) {
            grade->addWidget(new QLabel(rotulo), l, 0);
            grade->addWidget(campo, l, 1);
        };
        auto* fps = new QLineEdit(QString::number(v->quadrosPorSegundo));
        auto* quadros = new QLineEdit(QString::number(v->quadros));
        auto* eixo = new QComboBox();
        eixo->addItems({QStringLiteral("H"), QStringLiteral("V"), QStringLiteral("C")});
        auto* angulo = new QLineEdit(QString::number(v->angulo));
        auto* nome = new QLineEdit(v->nome);
        linha(0, QStringLiteral("Frame Rate: "), fps);
        linha(1, textoIdioma(QStringLiteral("Qtd Frames: "), QStringLiteral("Frame count: ")), quadros);
        linha(2, textoIdioma(QStringLiteral("Orientacao: "), QStringLiteral("Orientation: ")), eixo);
        linha(3, textoIdioma(QStringLiteral("Angulo: "), QStringLiteral("Angle: ")), angulo);
        linha(4, textoIdioma(QStringLiteral("Nome: "), QStringLiteral("Name: ")), nome);
        auto* ok = new QPushButton(QStringLiteral("Ok"));
        ok->setDefault(true);
        grade->addWidget(ok, 5, 1);
        QObject::connect(ok, &QPushButton::pressed, &caixa, &QDialog::accept);
        // Only the Ok button records; closing the dialog otherwise cancels.
        if (caixa.exec() != QDialog::Accepted)
            return false;
        // toInt gives 0 for text that is not a whole number, so "12.5" or an empty field arrives
        // as 0.
        v->quadrosPorSegundo = fps->text().toInt();
        v->quadros = quadros->text().toInt();
        // The position in the list is the value: H is 0, V is 1 and C is 2. The order of the items
        // above must therefore not change.
        v->eixo = eixo->currentIndex();
        v->angulo = angulo->text().toInt();
        v->nome = nome->text();
        return true;
    };
    return dialogo;
}

namespace {

// The file name of the first selected item of a filter list (its status-tip data).
QString primeiroSelecionado(QListWidget* lista)
{
    // An empty result covers both a missing list and no selection, so the callers need one test.
    if (!lista)
        return QString();
    const QList<QListWidgetItem*> itens = lista->selectedItems();
    return itens.isEmpty() ? QString() : itens.first()->data(Qt::StatusTipRole).toString();
}

// A filter that "Save filter as" could not write: the user is told where and why.
void avisarFiltroNaoGravado(QWidget* janela, const QString& arquivo, const QString& porque)
{
    QString texto = textoIdioma(QStringLiteral("Não foi possível salvar o filtro em %1."),
                                QStringLiteral("Could not save the filter to %1."))
                        .arg(QDir::toNativeSeparators(arquivo));
    // The reason is optional and goes on a line of its own.
    if (!porque.isEmpty())
        texto += QLatin1Char('\n') + porque;
    Perguntador::atual()->aviso(janela, QGuiApplication::applicationDisplayName(), texto);
}

} // namespace

// The id is read from column 0 of the current row, whichever column the cursor is in, so that
// column has to hold the evaluation's id. Returns -1 without a model or a current row; callers
// test for id >= 0, since 0 is a valid id.
int VUXQuilm::avaliacaoDaLinhaAtual() const
{
    const QModelIndex atual = ui->grdAvaliacao->currentIndex();
    if (!atual.isValid() || !ui->grdAvaliacao->model())
        return -1;
    return ui->grdAvaliacao->model()->index(atual.row(), 0).data().toInt();
}

// Needs an open study, as many branches use it unchecked. Returns true for a name of this group,
// even when the user cancels or there is nothing to work on, and false for every other name. The
// parameters are not used.
bool VUXQuilm::comandosSaida(const QString& ch, const QString&)
{
    CControleExame* c = controleExame;
    CParametros* p = CParametros::getInstancia();
    auto e = [&ch](const char* nome) { return ch == QLatin1String(nome); };

    if (e("actionSalvar_como_imagem")) {
        salvarComoImagem();
    } else if (e("actionSelecionar_Fatores")) {
        abrirJanelaRegistrada(QStringLiteral("frmFatores"), this, QStringLiteral("selecao"));
    } else if (e("actionHistograma")) {
        // Only the command log line.
    } else if (e("actionAVI") || e("actionMP4") || e("actionSequencia_PNG")) {
        // The text serves as the file's extension in gravarVideoComando.
        gravarVideoComando(e("actionAVI") ? "avi" : e("actionMP4") ? "mp4" : "png");
    } else if (e("actionImprimir") || e("btnImprimir")) {
        chamaTavuReport();
    } else if (e("actionAddCorte") || e("btnAddCorte")) {
        abrirJanelaRegistrada(QStringLiteral("frmCortes"), this);
    } else if (e("btnPastaImagens")) {
        const QString pasta = c->pastaProjeto;
        abrirEndereco()(QUrl(pasta.startsWith(QLatin1String("//")) ? QStringLiteral("file:") + pasta
                                                                    : QStringLiteral("file:///") + pasta));
    } else if (e("actionSalvar_Filtro_como")) {
        const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Salvar Filtro"), QString(), QStringLiteral("Save Filter"));
        const std::unique_ptr<QString> filtro = p->traduzir(QStringLiteral("Filtros (*.flt)"), QString(), QStringLiteral("Filters (*.flt)"));
        const QString nome =
            Perguntador::atual()->arquivoSalvar(this, *titulo, p->caminhoDados(QStringLiteral("filtros")), *filtro);
        // Nothing is saved while the panoramic shows (it has a filter of its own).
        const bool panoramica = c->adaptadorVistas() && c->adaptadorVistas()->isPanVisible();
        // The order of the tests matters: the save runs last, so a cancelled dialog or a visible
        // panoramic neither writes nor warns. The warning therefore means that the save itself
        // failed.
        if (!nome.isEmpty() && !panoramica && !c->salvarPropriedadesVolume(QFile::encodeName(nome).constData())) {
            // Asked after the failure, to explain it. If the destination shows no problem, the
            // warning names the file alone.
            const QString problema = problemaDestinoGravacao(nome);
            avisarFiltroNaoGravado(this, nome, problema.isEmpty() ? QString() : nome + QLatin1Char(' ') + problema);
        }
    } else if (e("actionSalvar_filtro_2d_como")) {
        const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Salvar Filtro"), QString(), QStringLiteral("Save Filter"));
        const std::unique_ptr<QString> filtro = p->traduzir(QStringLiteral("Filtros 2d(*.f2d)"), QString(), QStringLiteral("2D filters (*.f2d)"));
        const QString nome =
            Perguntador::atual()->arquivoSalvar(this, *titulo, p->caminhoDados(QStringLiteral("filtros")), *filtro);
        CConjuntoCortes* cortes = c->conjuntoCortes;
        // Both kinds of 2-D filter are written through the axial view, so without it nothing is
        // saved.
        CCorte2d* axial = cortes ? cortes->getCorteAxial() : nullptr;
        if (!nome.isEmpty() && axial) {
            // The window set knows which view is current; without it the active slice view's code
            // is used, and 0 when there is none.
            const int tipoVista = CConjuntoJanelas::doExame(c) ? CConjuntoJanelas::doExame(c)->tipoJanelaAtual
                                                     : (cortes->corteAtivo ? cortes->corteAtivo->getCodigo() : 0);
            QString erro;
            bool gravado = true;
            // The panoramic panel has a display property of its own, so that one is passed to the
            // writer. For every other view the axial view writes its filter.
            if (tipoVista == TipoVista::Panoramica) {
                if (CConjuntoJanelas::doExame(c))
                    gravado = axial->gravarFiltroTexto(
                        nome, CConjuntoJanelas::doExame(c)->getPainelPanoramico()->getPropriedade(), &erro);
            } else {
                gravado = axial->salvarFiltroTexto(nome, &erro);
            }
            if (!gravado)
                avisarFiltroNaoGravado(this, nome, erro);
        }
    } else if (e("pAvalicaoSTLAction") || e("pAvaliacaoSTLSepAction")) {
        const int id = avaliacaoDaLinhaAtual();
        if (id >= 0) {
            // The evaluation is selected before its STL is written. The flag passed to gravar is
            // true for pAvaliacaoSTLSepAction and false for the other command.
            selecionaAvaliacao(id);
            CRelatorios* r = build->getRelatorios()->getRelatorio(id);
            const QString nomeAvaliacao = r ? QString::fromLatin1(r->nome.constData()) : QString();
            // The evaluation's name is outside text: one safe file-name component.
            const QString arquivo = QStringLiteral("%0/%1.stl").arg(c->pastaProjeto, nomeArquivoSeguro(nomeAvaliacao));
            if (CExportarSTL* stl = c->exportarStl())
                stl->gravar(QFile::encodeName(arquivo).constData(), e("pAvaliacaoSTLSepAction"));
        }
    } else if (e("actionCadastro3D")) {
        abrirJanelaRegistrada(QStringLiteral("frmHistograma"), this);
    } else if (e("actionDicom_Info")) {
        // The information window lists the elements of the study's first file (an unreadable
        // file gives an empty table).
        QString arquivo = c->pastaExame;
        // The study's path may be a folder or a single file. From a folder the first file by name
        // is taken; an empty folder gives an empty path.
        if (QFileInfo(arquivo).isDir()) {
            const QStringList nomes = QDir(arquivo).entryList(QDir::Files, QDir::Name);
            arquivo = nomes.isEmpty() ? QString() : arquivo + QLatin1Char('/') + nomes.first();
        }
        abrirJanelaRegistrada(QStringLiteral("dicomInfo"), this, arquivo);
    } else if (e("actionAtualizar_Fases")) {
        // Deleted before the planning is loaded again, so the reload cannot pick up the old file.
        QFile::remove(p->caminhoDados(QString()) + p->nomeArquivos + QStringLiteral(".xml"));
        build->recarregarPlanejamento();
        // The current phase is the new document's phase of the same number.
        if (c->faseAtual)
            c->faseAtual = buscarFase(*build->getFases(), c->faseAtual->numero);
        carregarFases();
    } else if (e("actionRedimensionar_Volume")) {
        if (c->volume3d)
            c->volume3d->salvarComoMha();
    } else if (e("btnShiftPadrao")) {
        abrirJanelaRegistrada(QStringLiteral("aparelho"), this);
    } else if (e("pLimparVideo")) {
        // filtrosVideo holds the presets chosen for the next videos, in the order they were added;
        // a preset may be in it twice. When it is empty, gravarVideoComando uses its default
        // presets.
        filtrosVideo.clear();
    } else if (e("pAddVideo")) {
        const QString nome = primeiroSelecionado(listaFiltros);
        if (!nome.isEmpty())
            filtrosVideo.append(nome);
    } else if (e("pBloquearFiltro") || e("pDesbloquearFiltro")) {
        const QString nome = primeiroSelecionado(listaFiltros);
        if (!nome.isEmpty()) {
            const QString caminho = p->caminhoDados(QStringLiteral("filtros/"), nome);
            // The preset is looked up by its full path, and an unknown one is left alone. The lock
            // is a letter, 'V' for locked and 'F' for unlocked, and is written back to the same
            // file at once, so it outlasts the session.
            if (CFiltro3d* f = build->getFiltros3d()->buscar(caminho)) {
                f->bloqueado = e("pBloquearFiltro") ? 'V' : 'F';
                f->salvarArquivo(caminho);
            }
        }
    } else if (e("pGaleriaPaciente")) {
        abrirJanelaRegistrada(QStringLiteral("galeriaFiltros"), this);
    } else if (e("pAtualizarIcone")) {
        QListWidgetItem* item = listaFiltros ? listaFiltros->currentItem() : nullptr;
        // This command works on the current item, whereas the other preset commands take the first
        // selected one.
        if (item && c->volume3d) {
            const QString caminho = p->caminhoDados(QStringLiteral("filtros/"), item->data(Qt::StatusTipRole).toString());
            c->volume3d->salvarMiniaturaFiltro(QFile::encodeName(caminho).constData(), true);
            // The thumbnail is looked for beside the preset under the same name:
            // "filtros/FLT015.flt" leads to "filtros/FLT015.bmp". If no such picture exists, the
            // item keeps its old icon.
            QString icone = caminho;
            icone.replace(QLatin1String(".flt"), QLatin1String(".bmp")).replace(QLatin1String(".f3d"), QLatin1String(".bmp"));
            if (QFileInfo::exists(icone))
                item->setIcon(QIcon(icone));
        }
    } else if (e("pAplicarMPR")) {
        const QString nome = primeiroSelecionado(listaFiltros);
        if (!nome.isEmpty())
            selecionaFiltro(nome, 2);
    } else if (e("pGerarViewerAction")) {
        gerarViewerAvaliacao();
    } else if (e("pTraduzirInglesAction") || e("pTraduzirEspanholAction")) {
        const QString destino = c->pastaProjeto + QStringLiteral("/traducao.txt");
        // QFile::copy does not overwrite, so without this removal the study would keep its former
        // language.
        QFile::remove(destino);
        QFile::copy(p->caminhoDados(e("pTraduzirInglesAction") ? QStringLiteral("English.txt")
                                                               : QStringLiteral("Spanish.txt")),
                    destino);
    } else if (e("pRemoverTraducaoAction")) {
        // Removes the file that the two translation commands put into the project folder.
        QFile::remove(c->pastaProjeto + QStringLiteral("/traducao.txt"));
    } else if (e("pRepararFiltros")) {
        if (c->volume3d)
            c->volume3d->atualizarFiltrosUsados();
    } else {
        return false;
    }
    return true;
}

// Asks for the file first and the view second; leaving either question writes nothing.
void VUXQuilm::salvarComoImagem()
{
    CParametros* p = CParametros::getInstancia();
    const std::unique_ptr<QString> titulo = p->traduzir(QStringLiteral("Salvar Imagem Como..."), QString(), QStringLiteral("Save Picture As..."));
    const std::unique_ptr<QString> filtro = p->traduzir(QStringLiteral("JPG (*.jpg)"), QString(), QStringLiteral("JPG (*.jpg)"));
    // The suffix is joined to the study's path without a separator, so "D:/exames/a" proposes
    // "D:/exames/a_Imagens".
    const QString nome = Perguntador::atual()->arquivoSalvar(this, *titulo,
                                                             controleExame->pastaExame + QStringLiteral("_Imagens"), *filtro);
    if (nome.isEmpty())
        return;
    // The question and its buttons in the user's language (the translation table).
    const std::unique_ptr<QString> pergunta =
        p->traduzir(QStringLiteral("Salvar a imagem 3d ou MPR selecionada?\n"), QStringLiteral("msg.salvarImagem3dMpr"), QString());
    const std::unique_ptr<QString> sagital = p->traduzir(QStringLiteral("Sagital"), QStringLiteral("actionSagital"), QString());
    // The position of the button is passed on as the view: 0 is the 3-D view, 1 coronal, 2
    // sagittal and 3 axial, the same numbers the slice views use elsewhere. Changing the order of
    // the buttons would save another view than the one chosen.
    const int vista = Perguntador::atual()->escolha(QMessageBox::Question, nullptr, QString(), *pergunta,
                                                    {QStringLiteral("3d"), QStringLiteral("Coronal"), *sagital,
                                                     QStringLiteral("Axial")});
    if (vista < 0)
        return;
    // A slice view at true size (the crop box's extent), the 3-D view at the size its
    // parallel scale gives; the picture joins the gallery, a failure is told.
    gravarImagemVista(*controleExame, nome, vista, 2);
}

// Records a video of the study in these steps: ask for the values, check the name, fill the
// recorder's preset list, then record. Once recorded, the message points to the file, or to the
// project folder when no file of exactly that name exists.
void VUXQuilm::gravarVideoComando(const char* extensao)
{
    CControleExame* c = controleExame;
    CParametros* p = CParametros::getInstancia();
    p->criarPasta(c->pastaProjeto);
    ValoresVideo valores;
    // Closing the dialog without Ok records nothing and leaves the recorder's lists alone.
    if (!dialogoVideo()(&valores))
        return;
    // The typed name becomes a file of the project folder: no folder separator or "..".
    if (!nomeArquivoValido(valores.nome)) {
        Perguntador::atual()->aviso(this, QGuiApplication::applicationDisplayName(),
                                    textoIdioma(QStringLiteral("Nome inválido para o vídeo: %1"),
                                                QStringLiteral("Invalid name for the video: %1"))
                                        .arg(valores.nome));
        return;
    }
    // The recorder keeps its lists between calls; without clearing them, the presets and
    // evaluations of the previous video would appear in this one.
    c->limparFiltrosVideo();
    c->limparAvaliacoesVideo();
    // A preset of the data folder, else the one built into the program when the name is its
    // name; empty when neither exists.
    const auto presetVideo = [p](const QString& nome) {
        // Files of the data folder go first, so a preset there takes precedence over the built-in
        // one of the same name.
        const QString caminho = ResolvedorCaminho::resolver(p->caminhoDados(QStringLiteral("filtros/"), nome));
        if (QFileInfo::exists(caminho))
            return caminho;
        const QString embutido = CFiltro3d::caminhoEmbutido();
        // Compared without folder, extension or case, so "abc.flt" and "ABC.f3d" count as the same
        // preset.
        if (QFileInfo(nome).completeBaseName().compare(QFileInfo(embutido).completeBaseName(), Qt::CaseInsensitive) == 0)
            return embutido;
        return QString();
    };
    if (filtrosVideo.isEmpty()) {
        // The default presets that exist on this installation.
        for (const char* padrao : {"FLT015.flt", "FLT012.flt", "FLT020.flt"}) {
            // A default preset that is not found is left out without a message, so between none
            // and three are added.
            const QString caminho = presetVideo(QString::fromLatin1(padrao));
            if (!caminho.isEmpty())
                c->adicionarFiltroVideo(QFile::encodeName(caminho).constData());
        }
    } else {
        for (const QString& nome : filtrosVideo) {
            // Unlike a default, a preset that the user chose is passed on even when it is not
            // found, with its path in the data folder.
            const QString caminho = presetVideo(nome);
            c->adicionarFiltroVideo(
                QFile::encodeName(caminho.isEmpty() ? p->caminhoDados(QStringLiteral("filtros/"), nome) : caminho)
                    .constData());
        }
    }
    // All three parts are filled in by one call, so a "%2" typed in the name stays as typed. The
    // name "giro" with "mp4" gives "giro.mp4" in the project folder.
    const QString arquivo =
        QStringLiteral("%0/%1.%2").arg(c->pastaProjeto, valores.nome, QString::fromLatin1(extensao));
    // Half the angle, truncated toward zero (360 gives 180, -5 gives -2).
    if (!c->gravarVideo(QFile::encodeName(arquivo).constData(), valores.quadrosPorSegundo, valores.quadros, valores.eixo,
                        valores.angulo / 2))
        avisarNaoGravado(arquivo, true, c->gravadorVideo ? c->gravadorVideo->erro : QString());
    else
        showMessage(textoIdioma(QStringLiteral("Vídeo gravado em %0"), QStringLiteral("Video written to %0")), QString(),
                    QFileInfo::exists(arquivo) ? arquivo : c->pastaProjeto);
}
