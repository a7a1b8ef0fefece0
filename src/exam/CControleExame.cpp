/*
 * Holds one open study and takes it from disk to screen: opening reads the project files, then the
 * volume, then builds the 3-D scene and the slice views. The volume read lands in imagem, passes
 * through mudancaInformacao and feeds the volume mapper, while imagemOriginal keeps the voxels as
 * read. Saving, voxel lookup and cropping draw on that pipeline, and the crop box of the
 * slice-view set decides what is cut. Calls on single elements go to listaAtores by index.
 * abrirExame makes this controller the current one before reading, because the readers find their
 * target through it.
 */
#include "CControleExame.h"
#include "ArquivoMantido.h"
#include "DestinoGravacao.h"
#include "GravacaoEstudo.h"
#include "MapperVolumePlataforma.h"
#include "Superficie.h"

#include "AdaptadorControleVistas.h"
#include "AdaptadorExamePST.h"
#include "ArquivosVolume.h"
#include "VerificacaoVolume.h"
#include "CAtor.h"
#include "CBuildPST.h"
#include "CConfigPlano.h"
#include "CDesenho.h"
#include "CDicomInfoPST.h"
#include "CElementoDicom.h"
#include "CListaAtores.h"
#include "CListaDesenhos.h"
#include "CMedidaProp.h"
#include "CParametros.h"
#include "CPerfilExibicao.h"
#include "CPlanejamento.h"
#include "CProjeto.h"
#include "CProjetoPST.h"
#include "CRecentesPST.h"
#include "CRelatorios.h"
#include "CRelatoriosDetalhe.h"
#include "CFases.h"
#include "scene/CCaixaRecorte.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "IConjuntoJanelas.h"
#include "GravacaoVolume.h"
#include "LeituraDicom.h"
#include "ListarArquivos.h"
#include "Perguntador.h"
#include "RelogioEtapas.h"
#include "ResolvedorCaminho.h"
#include "views/LimitesVolume.h"
#include "views/ModoAbertura.h"

#include <vtkActor.h>
#include <vtkBMPReader.h>
#include <vtkCamera.h>
#include <vtkCommand.h>
#include <vtkExtractVOI.h>
#include <vtkImageReslice.h>
#include <vtkMapper.h>
#include <vtkMatrix4x4.h>
#include <vtkPlane.h>
#include <vtkPlaneCollection.h>
#include <vtkRenderWindow.h>
#include <vtkRenderWindowInteractor.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>
#include <vtkVolume.h>
#include <vtkImageActor.h>
#include <vtkImageProperty.h>
#include <vtkImageSlice.h>
#include <vtkTubeFilter.h>
#include <vtkLineSource.h>
#include <vtkSphereSource.h>
#include <vtkImageAlgorithm.h>
#include <vtkImageChangeInformation.h>
#include <vtkImageData.h>
#include <vtkSmartVolumeMapper.h>
#include <vtkStringArray.h>
#include <vtkTIFFReader.h>

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProgressDialog>

#include <QDirIterator>
#include <QSet>

#include <cstring>
#include <iostream>

CControleExame::CControleExame(CBuildPST* dados)
    : dadosProjeto(dados)
{
    // The adapters receive this controller before the fields below are set, so their constructors
    // must not rely on them.
    vistas = std::make_unique<AdaptadorControleVistas>(this);
    exame = std::make_unique<AdaptadorExamePST>(this);
    AdaptadorControleVistas::instalarResolvedores();
    if (!dadosProjeto) {
        // Without data from the caller the controller makes its own and frees it through
        // dadosProprios. Data passed in stays the caller's: the destructor does not delete it.
        dadosProprios = std::make_unique<CBuildPST>();
        dadosProjeto = dadosProprios.get();
    }

    CParametros* p = CParametros::getInstancia();
    perfilExibicao = new CPerfilExibicao();
    perfilExibicao->lerArquivo(p->caminhoDados(QStringLiteral("exibir_padrao.shw")));
    // These four settings replace what the file holds, so they must stay after lerArquivo.
    perfilExibicao->todosPontos = false;   // byte 9
    perfilExibicao->caixa3d = false;       // byte 10
    perfilExibicao->siglas = true;         // byte 12
    perfilExibicao->listaFatores3d = false; // byte 11

    mapperVolume = vtkSmartPointer<MapperVolumePlataforma>::New();
    volume = vtkSmartPointer<vtkVolume>::New();
    janelaRenderizacao = vtkSmartPointer<vtkRenderWindow>::New();
    mudancaInformacao = vtkSmartPointer<vtkImageChangeInformation>::New();
    // The local pointer ends with the constructor; the render window keeps its own reference to
    // the interactor.
    auto interator = vtkSmartPointer<vtkRenderWindowInteractor>::New();
    interator->SetRenderWindow(janelaRenderizacao);

    projetoProprio = std::make_unique<CProjeto>();
    // projeto is a plain pointer for use, and projetoProprio is the owner. Code that points
    // projeto elsewhere must not delete the object it named before.
    projeto = projetoProprio.get();
    avaliacaoAtual = new CRelatorios();
    configPlano = new CConfigPlano();
    configPlano->colorWindow = 5000;
    configPlano->colorLevel = 1500;
    configPlano->ambiente = 0.5;
    configPlano->difuso = 1.0;
    configPlano->opacidade = 1.0;
    idsFases = new QList<int>();
    medidaAtual = new CMedidaProp();
    // Until the user picks a style, measurements take the settings' decimal places.
    medidaAtual->casas = CParametros::getInstancia()->casasMedida;
    nomePacienteProprio = std::make_unique<QString>();
    nomePacienteDicom = nomePacienteProprio.get();
    estiloCanal = new CAtor();
    // Red, in the same 0xRRGGBB layout that setCorElemento stores.
    estiloCanal->cor = 0xFF0000;
    idPlanoReferencia1 = 24;
    idPlanoReferencia2 = 36;

    // Must find the list pointers null here, since it parks whatever they hold as old lists to be
    // freed later.
    reiniciarListasDesenho();

    alternarMedidas = true;
    niveisMultiVolume.limpar();
    configurarCacheNiveis();
    nivelMultiVolume = 0;
}

CControleExame::~CControleExame()
{
    // The panoramic window's views manager goes first: its panes share this study's volume,
    // lists and renderers.
    delete conjuntoJanelas;
    conjuntoJanelas = nullptr;
    // A controller that goes is no longer the open study.
    if (ExameAberto::atual() == this)
        ExameAberto::definir(nullptr);
    // The views first: they reach back into the volume and the lists.
    delete conjuntoCortes;
    conjuntoCortes = nullptr;
    delete volume3d;
    volume3d = nullptr;
    if (listaAtores) {
        // The elements are deleted here and the list after them, so the list's own destructor must
        // not delete them too.
        for (CAtor* a : *listaAtores)
            delete a;
        delete listaAtores;
    }
    liberarListasDesenho();
    // The controller's evaluation owns copies of its items.
    qDeleteAll(*avaliacaoAtual->detalhes);
    // Items go first, then the list that names them, then the evaluation that holds the list;
    // detalhes must still be set at this point.
    delete avaliacaoAtual->detalhes;
    delete avaliacaoAtual;
    delete configPlano;
    delete perfilExibicao;
    delete idsFases;
    delete medidaAtual;
    delete estiloCanal;
    // delete[] does nothing on null, so a study that has no such array needs no test. The array
    // must come from new[].
    delete[] pontoAvaliacao;
}

CControleExame* CControleExame::atual()
{
    return ExameAberto::atual();
}

void CControleExame::criarListaAtores(IEventListener* ouvinteNovo)
{
    // Kept so that abrirExame can make a list with the same listener when none exists yet.
    ouvinte = ouvinteNovo;
    if (listaAtores) {
        // The old list's elements stay for whoever still shows them until the study ends.
        for (CAtor* a : *listaAtores)
            delete a;
        delete listaAtores;
    }
    listaAtores = new CListaAtores(ouvinte);
    // The list borrows the views adapter; the controller remains its owner, so the list must not
    // outlive the controller.
    listaAtores->controle = vistas.get();
}

void CControleExame::reiniciarListasDesenho()
{
    // The old lists may still be held by overlays; they are freed with the controller.
    if (pontosMarcados)
        listasAntigas << pontosMarcados << pontosAuxiliares;
    // One pointer stands for its pair, because the two lists of a pair are created together below.
    if (atoresTemporarios3d)
        temporariosAntigos << atoresTemporarios3d << atoresTemporariosCortes;
    atoresTemporarios3d = new QList<vtkProp*>();
    atoresTemporariosCortes = new QList<vtkProp*>();
    pontosMarcados = new CListaDesenhos();
    pontosAuxiliares = new CListaDesenhos();
    fatiado = false;
    modificado = false;
    // -1 means none here and in elementoSelecionado, since 0 is a valid index.
    idAvaliacaoAplicada = -1;
    faseAtual = nullptr;
    elementoSelecionado = -1;
    // Dropping the second volume and its mapper makes getImagemVolume return null until another
    // one is set.
    volume2 = nullptr;
    mapperVolume2 = nullptr;
    eixoFatia = 0;
}

void CControleExame::liberarListasDesenho()
{
    // The current lists join the old ones so that a single loop frees them together.
    listasAntigas << pontosMarcados << pontosAuxiliares;
    for (CListaDesenhos* l : listasAntigas) {
        if (!l)
            continue;
        // The same drawing can sit in both desenhos and pontosCurva. The set holds its pointer
        // once, so it is deleted once. Two different lists must not share a drawing, because the
        // set is made anew for each list.
        QSet<CDesenho*> itens(l->desenhos.begin(), l->desenhos.end());
        for (CDesenho* d : l->pontosCurva)
            itens.insert(d);
        qDeleteAll(itens);
        delete l;
    }
    listasAntigas.clear();
    // With the pointers cleared, a second call finds nulls: the loop above skips them and
    // qDeleteAll accepts them.
    pontosMarcados = pontosAuxiliares = nullptr;
    temporariosAntigos << atoresTemporarios3d << atoresTemporariosCortes;
    // Deletes the list objects; the vtkProp pointers inside them are not released here.
    qDeleteAll(temporariosAntigos);
    temporariosAntigos.clear();
    atoresTemporarios3d = atoresTemporariosCortes = nullptr;
}

void CControleExame::setObservadorProgresso(vtkCommand* observador)
{
    observadorProgresso = observador;
}

void CControleExame::setProgresso(double valor)
{
    // Values that arrive before the dialog exists are dropped. The fraction is cut, so 41.9 shows
    // as 41.
    if (dialogoProgresso)
        dialogoProgresso->setValue(int(valor));
}

vtkImageData* CControleExame::getImagemAtual()
{
    // The active filter's output wins over the plain volume. Nothing is executed here, so the
    // image can be empty or out of date until an Update; getValorVoxel and salvarVolume run the
    // plain pipeline themselves for that reason.
    if (filtroAtual)
        return filtroAtual->GetOutput();
    return vtkImageData::SafeDownCast(mudancaInformacao->GetOutput());
}

bool CControleExame::corteUnicoDeArquivo() const
{
    // True for a single file that gave no volume or one slice: 512 x 512 x 1 qualifies, 512 x 512
    // x 300 does not. renderizar3d then leaves out the main 3-D window.
    return arquivoUnico && (!imagem || imagem->GetDimensions()[2] <= 1);
}

vtkImageData* CControleExame::getImagemVolume()
{
    return mapperVolume2 ? vtkImageData::SafeDownCast(mapperVolume2->GetInput()) : nullptr;
}

void CControleExame::guardarVolumeLido(vtkImageData* lido)
{
    // Existing image objects are refilled, not replaced, so pointers to them held elsewhere see
    // the new voxels.
    if (!imagem)
        imagem = vtkSmartPointer<vtkImageData>::New();
    if (!imagemOriginal)
        imagemOriginal = vtkSmartPointer<vtkImageData>::New();
    // Both share the voxels as read: code that changes the working volume's voxels gives it
    // a new array (a filter's output, DeepCopy), never writes into this one, so the
    // unprocessed copy costs no memory until then.
    imagem->ShallowCopy(lido);
    imagemOriginal->ShallowCopy(lido);
    mudancaInformacao->SetInputData(imagem);
}

// Works in a fixed order: folders and recents, project files, volume, scene, slice views. Each
// later stage uses what the earlier ones left. On a false return falharAbertura has already taken
// down the scene and the volume.
bool CControleExame::abrirExame(const char* caminhoBruto, int nivelReducao)
{
    // lerVolume later tells a broken file from an unknown kind by whether this text is empty, so a
    // message from an earlier opening must not remain.
    erroLeitura.clear();
    // Everything below reaches the study through the current controller.
    ExameAberto::definir(this);
    CParametros* p = CParametros::getInstancia();
    instalarServicosExame();

    // A null path becomes an empty one, which ends in the ordinary failure of lerVolume instead of
    // a crash.
    const QString caminho = QFile::decodeName(caminhoBruto ? caminhoBruto : "");
    const QFileInfo info(caminho);
    const bool pasta = info.isDir();
    if (pasta) {
        pastaExame = caminho;
        // The folder "/dados/X" gives "/dados/X_imagens". Both values go into one arg call, so a
        // "%1" inside the path itself is not replaced.
        pastaProjeto = QStringLiteral("%0_%1").arg(caminho, QStringLiteral("imagens"));
    } else {
        pastaExame = info.absolutePath();
        pastaProjeto = pastaExame;
    }
    arquivoUnico = !pasta;
    arquivoExame = pasta ? QString() : info.absoluteFilePath();
    const bool arquivoVolume = caminho.endsWith(QLatin1String(".dvux"))
        || caminho.endsWith(QLatin1String(".dfx"), Qt::CaseInsensitive);
    // A volume file stands for a whole study, so it is not treated as a single slice later on.
    if (arquivoVolume)
        arquivoUnico = false;

    if (dadosProjeto) {
        // The recents entry is the path itself when that path is what gets read. For the image
        // series types 1 and 2 the folder is recorded, because lerSerieImagens reads the whole
        // folder whichever file was picked.
        const bool caminhoProprio = modoAbertura == ModoAbertura::Volume && (tipoExame == 0 || tipoExame >= 3);
        dadosProjeto->getRecentes()->adicionar(caminhoProprio ? caminho : pastaExame);
        // The DICOM summary of an earlier study must not answer for this one.
        dadosProjeto->limparDicomInfo();
    }
    // What saves and packages of this study killed half-way left beside it.
    const QStringList restos = limparTemporariosEstudo(pastaProjeto);
    if (!restos.isEmpty())
        gravarLog(QStringLiteral("Left over by interrupted saves, removed: ") + restos.join(QStringLiteral(", ")));
    if (modoAbertura == ModoAbertura::Volume) {
        // A save interrupted in this folder is finished or undone before anything is read.
        const QString recuperacao = GravacaoEstudo::recuperar(pastaProjeto);
        if (!recuperacao.isEmpty())
            gravarLog(recuperacao);
        // Problems from links, project folder and project files gather in one list, so that a
        // single decision covers them and comes before the volume is read.
        QList<ProblemaArquivo> problemas = GravacaoEstudo::links(pastaProjeto);
        if (dadosProjeto)
            problemas += dadosProjeto->carregarPastaProjeto(pastaProjeto);
        problemas += carregarProjeto();
        if (!decidirArquivosDanificados(problemas)) {
            erroLeitura.clear();   // the user's choice, not a failure to report
            falharAbertura();
            return false;
        }
        // Taken after the recovery above, so the recorded state already includes what recovery
        // finished or undid.
        impressaoEstudo = GravacaoEstudo::impressao(pastaProjeto);
        marcarEtapa("projeto-lido");
        // The companion file adds its suffix to the full name: "a.dvux" goes with "a.dvux.def".
        if (arquivoVolume && QFileInfo(caminho + QStringLiteral(".def")).isFile())
            lerArquivoDef(caminho);
    }

    // Made in the other opening modes too, and before lerVolume, so falharAbertura has to delete
    // it when the read fails.
    if (!volume3d)
        volume3d = new CVolume3d();

    if (modoAbertura == ModoAbertura::Volume) {
        if (!lerVolume(caminho, nivelReducao)) {
            falharAbertura();
            return false;
        }
        marcarEtapa("volume-lido");
        // Runs the filter now, so that its output already holds the volume when the mapper and the
        // scene are connected.
        mudancaInformacao->Update();
        // The platform mapper takes its input through its own method. SafeDownCast gives null for
        // another kind of mapper, which gets the standard VTK connection.
        if (auto* plataforma = MapperVolumePlataforma::SafeDownCast(mapperVolume))
            plataforma->ligarEntrada(mudancaInformacao->GetOutputPort());
        else
            mapperVolume->SetInputConnection(mudancaInformacao->GetOutputPort());
        volume->SetMapper(mapperVolume);
        volume3d->montarCena(0, 0.0);
        marcarEtapa("cena-montada");
        if (!listaAtores)
            criarListaAtores(ouvinte);
        listaAtores->adicionarVolume(volume, new QString(caminho));
    }

    // With this setting at "S" the opening succeeds without making slice views. conjuntoCortes can
    // therefore be null in an open study, and code that uses it has to test for that.
    if (p->lerValor(QStringLiteral("Teste")) != QLatin1String("S")) {
        marcarEtapa("cortes");
        if (!conjuntoCortes) {
            conjuntoCortes = new CConjuntoCortes();
            // Needs the volume and the element list in place, because the box takes its size from
            // their bounds.
            reiniciarRecorte();
            volume3d->criarSobreposicao();
        } else {
            // A second opening in the same controller keeps its views; they get their image
            // property again and a box that fits the new volume.
            conjuntoCortes->configurarPropriedadeImagem(conjuntoCortes->propriedade1);
            reiniciarRecorte();
        }
    }
    return true;
}

QList<ProblemaArquivo> CControleExame::carregarProjeto()
{
    // A study copied from a clinic server or written elsewhere may name its files with
    // other capitals ("Paciente.cef"): the names are matched without regard to case.
    QList<ProblemaArquivo> problemas;
    const QString cef = ResolvedorCaminho::resolver(QStringLiteral("%0/paciente.cef").arg(pastaProjeto));
    // A link whose target is missing is a damaged study file, not an absent one: the reader
    // names it, and no save replaces it unasked.
    if ((QFileInfo(cef).exists() || QFileInfo(cef).isSymLink()) && dadosProjeto) {
        QList<CRegistroDesenho> itens;
        QList<CRegistroDesenho> curva;
        // Fills projeto directly, and collects the drawings in two local lists that join
        // pontosMarcados afterwards.
        const QString problema = dadosProjeto->getProjetoPST()->lerProjeto(cef, false, *projeto, &itens, &curva);
        if (!problema.isEmpty())
            problemas.append(ProblemaArquivo{cef, problema});
        // Runs even when the reader reported a problem, so whatever it did deliver is there if the
        // user chooses to go on.
        pontosMarcados->adicionarRegistros(itens, curva);
    }
    const QString plan = ResolvedorCaminho::resolver(QStringLiteral("%0/paciente.plan").arg(pastaProjeto));
    if ((QFileInfo(plan).exists() || QFileInfo(plan).isSymLink()) && dadosProjeto) {
        QString problema;
        // An exception from the plan reader becomes one more entry in the problem list, so it
        // cannot end the opening before the user is asked.
        try {
            problema = dadosProjeto->getPlanejamento()->lerXml(plan, exame.get());
        } catch (...) {
            problema = QStringLiteral("could not be read");
        }
        if (!problema.isEmpty())
            problemas.append(ProblemaArquivo{plan, problema});
    } else if (dadosProjeto) {
        // A study without a plan of its own starts from the definitions, as in a program just
        // started: the phases of a study opened before it in this window (their elements,
        // positions and findings) belong to that study, not to this one.
        dadosProjeto->getPlanejamento()->lerDefinicoes();
    }
    // The scanner: first five letters of the DICOM model name, else of the manufacturer,
    // from the study's first file; the DICOM summary when the folder holds no readable one.
    const QByteArray anterior = projeto->aparelho;
    // Emptied so that the test below can tell whether identificarAparelho found a name; the old
    // value waits in anterior.
    projeto->aparelho.clear();
    if (CParametros::getInstancia()->controleExame == this)
        identificarAparelho();
    if (projeto->aparelho.isEmpty()) {
        // The earlier name comes back first and the DICOM name replaces it if there is one. A
        // study with neither source thus keeps what its project file said.
        projeto->aparelho = anterior;
        if (dadosProjeto) {
            const QString aparelho = dadosProjeto->getDicomInfo()->getAparelho();
            // The name later forms part of a settings file's name (see lerFlipAparelho), so
            // characters unfit for that are dealt with here.
            if (!aparelho.isEmpty())
                projeto->aparelho = nomeArquivoSeguro(aparelho).toLatin1();
        }
    }
    return problemas;
}

// Asks about inversion when three things hold: there is project data, the orientation contains
// "-1", and the folder has "slz" files. Otherwise the answer is false and the user sees no
// question.
bool CControleExame::decidirInversao(const QString& caminho)
{
    if (!dadosProjeto)
        return false;
    // 0020,0037 is the DICOM tag Image Orientation (Patient): six direction cosines separated by
    // backslashes.
    const CElementoDicom* orientacao = dadosProjeto->getDicomInfo()->buscarElemento(QStringLiteral("0020,0037"));
    // This is a test on text, not on numbers: 1\0\0\0\0\-1 passes, and so does a value written
    // -1.0.
    if (!orientacao || !orientacao->valor.contains(QLatin1String("-1")))
        return false;
    const QDir pasta(caminho);
    if (!pasta.entryList({QStringLiteral("slx*.dcm")}, QDir::Files).isEmpty())
        separarSeriesDicom(caminho);
    // The folder is listed again after the separation, so its result counts.
    if (pasta.entryList({QStringLiteral("slz*.dcm")}, QDir::Files).isEmpty())
        return false;
    return Perguntador::atual()->pergunta(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                          textoIdioma(QStringLiteral("Inverter a imagem?\n"),
                                                      QStringLiteral("Invert the image?\n")),
                                          QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes)
        == QMessageBox::Yes;
}

// Tries the sources from most to least specific: a volume file known by its extension, an image
// series when tipoExame says so, and DICOM for the rest. The reduction comes last and applies to
// whichever source answered.
bool CControleExame::lerVolume(const QString& caminho, int nivelReducao)
{
    // New image objects, so a read that fails leaves no voxels of the previous study in them.
    imagem = vtkSmartPointer<vtkImageData>::New();
    imagemOriginal = vtkSmartPointer<vtkImageData>::New();

    if (!QFileInfo::exists(caminho)) {
        erroLeitura = QStringLiteral("%1: no such file or folder").arg(caminho);
        return false;
    }
    // A false result has two meanings, told apart in the next branch: with a message the file is
    // broken and the opening stops, without one the other sources get their turn.
    if (abrirVolumePorExtensao(caminho)) {
        arquivoUnico = false;
    } else if (!erroLeitura.isEmpty()) {
        return false;   // a volume file of a known kind that is broken
    } else if (tipoExame == 1 || tipoExame == 2) {
        if (!lerSerieImagens())
            return false;
    } else {
        const bool inverter = decidirInversao(caminho);
        if (!abrirDicomNoExame(caminho, inverter))
            return false;
    }

    if (nivelReducao > 0) {
        auto reduzida = vtkSmartPointer<vtkImageData>::New();
        // Reduces the working volume alone. imagemOriginal keeps the full resolution, so
        // salvarVolume with original set still writes the unreduced voxels.
        reamostrarPorQualidade(imagem, reduzida, nivelReducao);
        // If the reduction yields no points, the full volume stays in use and the opening goes on.
        if (reduzida->GetNumberOfPoints() > 0) {
            imagem = reduzida;
            // imagem now names another object, and the filter would go on showing the full volume
            // without this new input.
            mudancaInformacao->SetInputData(imagem);
        }
    }
    return true;
}

bool CControleExame::lerSerieImagens()
{
    const bool tiff = tipoExame == 1;
    // The order of this list becomes the order of the slices, from z = 0 upwards.
    const QStringList nomes = listarArquivos(pastaExame, tiff ? QStringLiteral("*.tif;*.tiff") : QStringLiteral("*.bmp"));
    if (nomes.isEmpty()) {
        erroLeitura = QStringLiteral("%1: no %2 images found").arg(pastaExame, tiff ? QStringLiteral("TIFF")
                                                                                  : QStringLiteral("BMP"));
        return false;
    }
    // Every file is checked against the first before the reader trusts the first's size.
    const QString problema = verificarSerieImagens(pastaExame, nomes, tiff);
    if (!problema.isEmpty()) {
        erroLeitura = problema;
        return false;
    }
    vtkSmartPointer<vtkImageReader2> leitor;
    if (tiff)
        leitor = vtkSmartPointer<vtkTIFFReader>::New();
    else
        leitor = vtkSmartPointer<vtkBMPReader>::New();
    observarLeitor(leitor);
    const QString primeiro = pastaExame + '/' + nomes.first();
    leitor->SetFileName(QFile::encodeName(primeiro).constData());
    // The first file is read by itself to learn the width and height that the series read needs.
    if (!executarLeitor(leitor, primeiro))
        return false;
    // With one or two TIFF files the volume is what the first file gave, since one TIFF can hold
    // many pages. BMP goes on to the series read even for a single file.
    if (!tiff || nomes.size() >= 3) {
        int ext[6];
        leitor->GetOutput()->GetExtent(ext);
        auto lista = vtkSmartPointer<vtkStringArray>::New();
        for (const QString& nome : nomes)
            lista->InsertNextValue(QFile::encodeName(pastaExame + '/' + nome).constData());
        leitor->SetFileNames(lista);
        // Width and height come from the first file and depth from the number of files: 200 files
        // give z from 0 to 199.
        leitor->SetDataExtent(ext[0], ext[1], ext[2], ext[3], 0, nomes.size() - 1);
        if (!executarLeitor(leitor, pastaExame))
            return false;
    }
    // The shallow copies share the reader's voxel array by reference count, so the array outlives
    // the local reader.
    guardarVolumeLido(leitor->GetOutput());
    return true;
}

void CControleExame::lerArquivoDef(const QString& caminho)
{
    // A regular file of a settings file's size only: a FIFO beside the volume is never waited on.
    QByteArray conteudo;
    // A non-empty result is the reason for a failed read. The file is optional, so the failure is
    // passed over without a message.
    if (!lerArquivoMantido(caminho + QStringLiteral(".def"), &conteudo).isEmpty())
        return;
    // Text that is not valid JSON gives an empty object; the angles then count as 0 and the flag
    // below stays as it was.
    const QJsonObject def = QJsonDocument::fromJson(conteudo).object();
    const double soma = def.value(QStringLiteral("ax")).toDouble() + def.value(QStringLiteral("ay")).toDouble()
        + def.value(QStringLiteral("az")).toDouble();
    const bool original = def.value(QStringLiteral("original")).toBool();
    const double angulos = projeto ? projeto->angx + projeto->angy + projeto->angz : 0.0;
    // Needs angles on both sides and a volume not marked as original: ax = 5 in the file with angx
    // = 5 in the project sets the flag, while "original" set to true leaves it alone.
    if (angulos != 0.0 && soma != 0.0 && !original)
        volumeJaAngulado = true;
}

void CControleExame::falharAbertura()
{
    // Nothing half-open stays: no scene, no volume, not current.
    delete volume3d;
    volume3d = nullptr;
    imagem = nullptr;
    imagemOriginal = nullptr;
    // The filter and the mapper hold references of their own, so clearing imagem alone would keep
    // the voxels in memory and in the scene.
    mudancaInformacao->SetInputData(nullptr);
    mapperVolume->RemoveAllInputConnections(0);
    // renderizar3d tests these limits before drawing, so a failed opening must not leave the old
    // ones.
    for (double& l : limites)
        l = 0;
    if (ExameAberto::atual() == this)
        ExameAberto::definir(nullptr);
    // The progress box of the read goes, and its timer with it, before the message: the
    // timer would show the box at 0 % over the message while the message waits.
    if (dialogoProgresso) {
        dialogoProgresso->reset();
        dialogoProgresso->hide();
    }
    if (!erroLeitura.isEmpty()) {
        std::cerr << erroLeitura.toLocal8Bit().constData() << std::endl;
        Perguntador::atual()->aviso(QApplication::activeWindow(), QApplication::applicationDisplayName(),
                                    textoIdioma(QStringLiteral("Não foi possível abrir o exame:\n"),
                                                QStringLiteral("The study could not be opened:\n"))
                                        + erroLeitura);
    }
}

// Picks the image to write, copies it, cuts it to the crop box if asked, and hands it to
// substituirArquivoVolume. The choice 2 is handled first: it writes the second volume whole, and
// original and cortar have no effect on it.
bool CControleExame::salvarVolume(const char* nome, int nivel, bool original, bool cortar, int escolhaVolume)
{
    if (escolhaVolume == 2)
        return substituirArquivoVolume(nome, getImagemVolume(), nivel);
    // Brings the plain volume up to date before it is copied. The test for an input avoids running
    // the filter with nothing connected.
    if (!original && !filtroAtual && mudancaInformacao->GetInput())
        mudancaInformacao->Update();
    // In order of preference: the unprocessed voxels if requested, the image the 3-D view shows,
    // then the current pipeline output.
    vtkImageData* fonte = original ? imagemOriginal.Get()
        : (volume3d && volume3d->imagemExibida) ? volume3d->imagemExibida.Get()
                                                : getImagemAtual();
    if (!fonte || fonte->GetNumberOfPoints() <= 0)
        return false;
    auto copia = vtkSmartPointer<vtkImageData>::New();
    // A deep copy separates what is written from the live pipeline, so the image on screen is not
    // touched by the cut.
    copia->DeepCopy(fonte);
    // Without slice views there is no box, and the whole volume is written even if cortar is set.
    if (!cortar || !conjuntoCortes || !conjuntoCortes->caixaRecorte)
        return substituirArquivoVolume(nome, copia, nivel);

    const CCaixaRecorte* caixa = conjuntoCortes->caixaRecorte;
    const double* esp = getImagemAtual() ? getImagemAtual()->GetSpacing() : copia->GetSpacing();
    // The box is in world millimetres: measured from the image's origin, so that a volume
    // that does not start at 0 is cut where the box lies.
    const double* ori = copia->GetOrigin();
    auto voi = vtkSmartPointer<vtkExtractVOI>::New();
    voi->SetInputData(copia);
    // World position to voxel index: x1 = 10 with origin 2 and spacing 0.25 gives 32.
    // vtkExtractVOI limits the range to the voxels that exist, so a box larger than the volume is
    // accepted.
    voi->SetVOI(int((caixa->x1 - ori[0]) / esp[0]), int((caixa->x2 - ori[0]) / esp[0]),
                int((caixa->y1 - ori[1]) / esp[1]), int((caixa->y2 - ori[1]) / esp[1]),
                int((caixa->z1 - ori[2]) / esp[2]), int((caixa->z2 - ori[2]) / esp[2]));
    voi->Update();
    auto cortada = vtkSmartPointer<vtkImageData>::New();
    cortada->DeepCopy(voi->GetOutput());
    if (cortada->GetNumberOfPoints() <= 0)
        return false;   // the box misses the volume: nothing to write, the old file stays
    cortada->SetOrigin(-caixa->x1, -caixa->y1, -caixa->z1);
    return substituirArquivoVolume(nome, cortada, nivel);
}

// ---------------------------------------------------------------------------------------
// Small accessors

vtkImageData* CControleExame::getVolumeExibido()
{
    // Prefers this controller's shown image; the fallback is the current controller's, which can
    // be another study's.
    if (volume3d && volume3d->imagemExibida)
        return volume3d->imagemExibida;
    CControleExame* atual = CControleExame::atual();
    return atual ? atual->getImagemAtual() : nullptr;
}

double CControleExame::getPosicaoCorte(char eixo)
{
    // 0.0 also stands for a missing view or an unknown letter, so a caller cannot tell these from
    // a slice that lies at 0.
    if (modoAbertura != ModoAbertura::Volume || !conjuntoCortes)
        return 0.0;
    CCorte2d* corte = nullptr;
    switch (eixo) {
    case 'X': corte = conjuntoCortes->getCorteCoronal(); break;
    case 'Y': corte = conjuntoCortes->getCorteSagital(); break;
    case 'Z': corte = conjuntoCortes->getCorteAxial(); break;
    default: return 0.0;
    }
    return corte ? corte->getPosicao() : 0.0;
}

void* CControleExame::getValorVoxel(double x, double y, double z)
{
    vtkImageData* img = getImagemAtual();
    if (!img)
        return nullptr;
    // img was fetched before this, which is fine: Update refills the same output object, so the
    // pointer stays valid.
    if (!filtroAtual && mudancaInformacao->GetInput())
        mudancaInformacao->Update();
    if (img->GetNumberOfPoints() <= 0)
        return nullptr;
    const double* s = img->GetSpacing();
    const double* o = img->GetOrigin();
    // The fraction is cut: x = 10.3 with origin 0 and spacing 0.25 gives 41.2, so voxel 41.
    const int ijk[3] = {int((x - o[0]) / s[0]), int((y - o[1]) / s[1]), int((z - o[2]) / s[2])};
    int e[6];
    img->GetExtent(e);
    // GetScalarPointer must not be asked for a voxel outside the extent, so such points return
    // null first.
    for (int a = 0; a < 3; ++a)
        if (ijk[a] < e[2 * a] || ijk[a] > e[2 * a + 1])
            return nullptr;
    // Points into the live image, in that image's own scalar type. The caller must cast
    // accordingly and not keep the pointer once the volume changes.
    return img->GetScalarPointer(ijk[0], ijk[1], ijk[2]);
}

void CControleExame::adicionarFiltro(CFiltro3d* filtro)
{
    if (!volume3d || !filtro)
        return;
    volume3d->adicionarPreset(filtro);
}

void CControleExame::carregarFiltro(const char* nome)
{
    if (volume3d)
        volume3d->carregarFiltro(nome);
}

void CControleExame::renderizar3d()
{
    // No drawing before a volume is loaded; this also holds back the extra renderers below.
    if (!volumeCarregado(limites))
        return;
    if ((modoAbertura == ModoAbertura::Volume || modoAbertura == ModoAbertura::Modelo) && !corteUnicoDeArquivo() && volume3d
        && volume3d->janela)
        volume3d->janela->Render();
    // These are drawn whatever the opening mode is. A renderer that is not in a window yet is
    // skipped.
    for (vtkRenderer* r : renderizadoresExtras)
        if (r && r->GetRenderWindow())
            r->GetRenderWindow()->Render();
}

void CControleExame::renderizarTudo()
{
    renderizar3d();
    if (conjuntoCortes)
        conjuntoCortes->renderizarTodos();
}

// ---------------------------------------------------------------------------------------
// Crop box

void CControleExame::limitesVisiveis(double b[6])
{
    // Empty bounds that the volume and the shown elements widen.
    b[0] = b[2] = b[4] = VTK_DOUBLE_MAX;
    b[1] = b[3] = b[5] = -VTK_DOUBLE_MAX;
    // Captures the pointer by value, so the lambda still writes into the caller's array.
    auto unir = [b](const double* o) {
        for (int a = 0; a < 3; ++a) {
            b[2 * a] = std::min(b[2 * a], o[2 * a]);
            b[2 * a + 1] = std::max(b[2 * a + 1], o[2 * a + 1]);
        }
    };
    // The first list element stands for the volume, and status 0 means shown. Without a list, or
    // with an empty one, the volume counts as shown.
    const bool primeiroVisivel = !listaAtores || listaAtores->isEmpty() || listaAtores->first()->status == 0;
    if (primeiroVisivel && volume && volume->GetMapper())
        unir(volume->GetBounds());
    if (listaAtores)
        for (CAtor* a : *listaAtores)
            if (a->ator && a->status == 0)
                unir(a->ator->GetBounds());
    // Still inverted means that nothing widened the bounds. Testing x is enough, because unir
    // handles the three axes together.
    if (b[0] > b[1])
        for (int i = 0; i < 6; ++i)
            b[i] = 0.0;
}

void CControleExame::reiniciarRecorte()
{
    if (!conjuntoCortes || !conjuntoCortes->caixaRecorte)
        return;
    double b[6];
    limitesVisiveis(b);
    CCaixaRecorte* c = conjuntoCortes->caixaRecorte;
    // b follows the VTK order of minimum and maximum per axis, so b[1] is the largest x and b[2]
    // the smallest y.
    c->x1 = b[0];
    c->y1 = b[2];
    c->x2 = b[1];
    c->y2 = b[3];
    c->z1 = b[4];
    c->z2 = b[5];
    // Centre and size derive from the six faces, so this must follow their assignment.
    c->calcularCentroTamanho();
}

void CControleExame::adicionarPlanosCaixa(double xmin, double xmax, double ymin, double ymax, double zmin,
                                          double zmax, vtkAbstractMapper* mapper)
{
    if (!mapper)
        return;
    // Planes add up on a mapper, so those of an earlier box must go first or both boxes would cut.
    mapper->RemoveAllClippingPlanes();
    // VTK keeps the side a clipping plane's normal points to, so these normals point into the box.
    // Positive and negative must alternate, because the loop picks the corner by even or odd
    // index: entry 4, (1, 0, 0) at xmin, keeps x >= xmin, and entry 5 keeps x <= xmax.
    const double normais[6][3] = {{0, 0, 1}, {0, 0, -1}, {0, 1, 0}, {0, -1, 0}, {1, 0, 0}, {-1, 0, 0}};
    for (int i = 0; i < 6; ++i) {
        vtkNew<vtkPlane> plano;
        if (i % 2 == 0)
            plano->SetOrigin(xmin, ymin, zmin);
        else
            plano->SetOrigin(xmax, ymax, zmax);
        plano->SetNormal(normais[i][0], normais[i][1], normais[i][2]);
        mapper->AddClippingPlane(plano);
    }
}

void CControleExame::aplicarPlanosRecorte(const CCaixaRecorte* caixa, vtkAbstractMapper* mapper)
{
    // A null box means no cropping, so the mapper loses its planes.
    if (caixa)
        adicionarPlanosCaixa(caixa->x1, caixa->x2, caixa->y1, caixa->y2, caixa->z1, caixa->z2, mapper);
    else if (mapper)
        mapper->RemoveAllClippingPlanes();
    renderizarTudo();
}

namespace
{
vtkAbstractMapper* mapperDe(vtkActor* ator)
{
    // Gives null for a missing actor too, so callers need a single test.
    return ator ? ator->GetMapper() : nullptr;
}
}

// Tells whether the current evaluation exempts this element from cropping. Such entries have tipo
// 4 and a "+" in their text; the first one that matches decides.
bool CControleExame::foraDoRecorte(const CAtor* elemento)
{
    if (!avaliacaoAtual || !avaliacaoAtual->detalhes)
        return false;
    for (const CRelatoriosDetalhe* item : *avaliacaoAtual->detalhes) {
        if (item->tipo != 4)
            continue;
        QString texto = QString::fromLatin1(item->texto.constData());
        if (!texto.contains(QLatin1Char('+')))
            continue;
        // The "+" is just the mark and is taken out before matching: "12+" is compared as "12".
        if (elementoDaFase(elemento, texto.remove(QLatin1Char('+'))))
            return true;
    }
    return false;
}

// Applies or removes the crop box on the volume mappers, the slice views and the element actors.
// Volumes use the mapper's cropping region, while actors get six clipping planes through
// aplicarPlanosRecorte.
void CControleExame::aplicarRecorte(bool ligar)
{
    if (modoAbertura != ModoAbertura::Volume)
        return;
    // With this setting at "S" the volume and the slices stay whole when cropping is switched on;
    // the elements are still clipped.
    const bool ignorar = CParametros::getInstancia()->lerValor(QStringLiteral("ignorarRecorte")) == QLatin1String("S");
    const CCaixaRecorte* caixa = conjuntoCortes ? conjuntoCortes->caixaRecorte : nullptr;
    auto recortarCortes = [this, caixa]() {
        if (!conjuntoCortes || !caixa)
            return;
        for (CCorte2d* c : {conjuntoCortes->getCorteCoronal(), conjuntoCortes->getCorteSagital(),
                            conjuntoCortes->getCorteAxial()})
            if (c)
                c->recortarPorCaixa(caixa->x1, caixa->x2, caixa->y1, caixa->y2, caixa->z1, caixa->z2);
    };
    if (ligar) {
        if (!ignorar && caixa) {
            // Both volumes get the same box; the second mapper exists just while a second volume
            // is open.
            for (vtkSmartVolumeMapper* m : {mapperVolume.Get(), mapperVolume2.Get()}) {
                if (!m)
                    continue;
                m->CroppingOn();
                m->SetCroppingRegionPlanes(caixa->x1, caixa->x2, caixa->y1, caixa->y2, caixa->z1, caixa->z2);
            }
        }
        CControleExame* atual = CControleExame::atual();
        const int angulacao = atual ? atual->tipoAngulacao : tipoAngulacao;
        if (eixoFatia == 0 && angulacao != 2 && !ignorar)
            recortarCortes();
        if (!listaAtores)
            return;
        for (CAtor* a : *listaAtores) {
            // A failure in one element is confined to it, and the loop goes on with the next.
            try {
                if (!a->ator)
                    continue;
                // An exempt element may still carry planes from an earlier call, so they are
                // removed rather than merely not added.
                if (foraDoRecorte(a)) {
                    if (vtkAbstractMapper* m = mapperDe(a->ator))
                        m->RemoveAllClippingPlanes();
                    if (vtkAbstractMapper* m = mapperDe(a->ator2))
                        m->RemoveAllClippingPlanes();
                    continue;
                }
                // The element's own box wins when it is both switched on and present; otherwise
                // the shared box applies.
                const CCaixaRecorte* propria = a->recortado && a->crop ? a->crop : caixa;
                // A curve's main actor is left whole, and its tube, drawn by the second actor, is
                // clipped below.
                if (!a->curva)
                    aplicarPlanosRecorte(propria, mapperDe(a->ator));
                if (a->tubo && a->ator2)
                    aplicarPlanosRecorte(propria, mapperDe(a->ator2));
            } catch (...) {
                continue;
            }
        }
    } else {
        // Does not look at the ignore setting, so a crop applied before that setting changed can
        // still be switched off.
        for (vtkSmartVolumeMapper* m : {mapperVolume.Get(), mapperVolume2.Get()})
            if (m)
                m->CroppingOff();
        recortarCortes();
        if (!listaAtores)
            return;
        // Uses the same tests as the branch above, so planes come off the actors that can have
        // received them.
        for (CAtor* a : *listaAtores) {
            try {
                if (a->ator && !a->curva)
                    if (vtkAbstractMapper* m = mapperDe(a->ator))
                        m->RemoveAllClippingPlanes();
                if (a->ator && a->tubo && a->ator2)
                    if (vtkAbstractMapper* m = mapperDe(a->ator2))
                        m->RemoveAllClippingPlanes();
            } catch (...) {
                continue;
            }
        }
    }
}

// Cuts a volume to the crop box and leaves the result in imagem, which is both a possible source
// and the output. The parameter hides the member of the same name, so the controller's own volume
// is written as controle->imagem.
void CControleExame::extrairVolumeRecortado(CControleExame* controle, int tipo, vtkImageData* imagem)
{
    CControleExame* atual = CControleExame::atual();
    if (!controle)
        controle = atual;
    if (!controle || !imagem)
        return;
    // tipo picks the source: 0 the shown volume, 1 the input of the current study's first mapper,
    // 2 that of its second, and other values the image passed in.
    vtkImageData* fonte = imagem;
    switch (tipo) {
    case 0: fonte = controle->getVolumeExibido(); break;
    case 1:
        fonte = atual ? MapperVolumePlataforma::imagemEntrada(atual->mapperVolume) : nullptr;
        break;
    case 2:
        fonte = atual && atual->mapperVolume2 ? vtkImageData::SafeDownCast(atual->mapperVolume2->GetInput()) : nullptr;
        break;
    default: break;
    }
    if (!fonte || !controle->conjuntoCortes || !controle->conjuntoCortes->caixaRecorte)
        return;
    // The filter's output can be out of date when nothing has drawn it yet, so it is run before
    // being cut.
    if (fonte == controle->mudancaInformacao->GetOutput() && controle->mudancaInformacao->GetInput())
        controle->mudancaInformacao->Update();

    // The volume in the frame of the 3-D view's camera (its view transform without the
    // translation), so that the box's world corners select the voxels.
    auto reslice = vtkSmartPointer<vtkImageReslice>::New();
    reslice->SetInputData(fonte);
    // A new vtkMatrix4x4 is the identity, so without a 3-D view the volume keeps its own axes.
    vtkNew<vtkMatrix4x4> eixos;
    if (controle->volume3d && controle->volume3d->renderer) {
        vtkCamera* camera = controle->volume3d->renderer->GetActiveCamera();
        vtkMatrix4x4* vista = camera->GetModelTransformMatrix();
        eixos->DeepCopy(vista);
    }
    reslice->SetResliceAxes(eixos);
    reslice->Update();
    auto trabalho = vtkSmartPointer<vtkImageData>::New();
    trabalho->DeepCopy(reslice->GetOutput());

    const CCaixaRecorte* c = controle->conjuntoCortes->caixaRecorte;
    const double* s = trabalho->GetSpacing();
    // Voxel range of the box's world corners, measured from the work image's origin (0 for
    // the volumes the readers give; others would otherwise be cut beside the box).
    const double* o = trabalho->GetOrigin();
    const int i0 = int((c->x1 - o[0]) / s[0]), i1 = int((c->x2 - o[0]) / s[0]);
    const int j0 = int((c->y1 - o[1]) / s[1]), j1 = int((c->y2 - o[1]) / s[1]);
    const int k0 = int((c->z1 - o[2]) / s[2]), k1 = int((c->z2 - o[2]) / s[2]);

    if (controle->eixoFatia == 0) {
        auto resultado = vtkSmartPointer<vtkImageData>::New();
        // Both ends are included: x1 = 10 and x2 = 20 with spacing 0.5 and origin 0 give i0 = 20
        // and i1 = 40, so the extent runs 0 to 20, which is 21 voxels.
        resultado->SetExtent(0, i1 - i0, 0, j1 - j0, 0, k1 - k0);
        resultado->SetSpacing(s[0], s[1], s[2]);
        // Placing the origin at the box corner keeps the cut part where it was in world space.
        resultado->SetOrigin(c->x1, c->y1, c->z1);
        resultado->AllocateScalars(trabalho->GetScalarType(), 1);
        int e[6];
        trabalho->GetExtent(e);
        const int tamanho = trabalho->GetScalarSize();
        const int componentes = trabalho->GetNumberOfScalarComponents();
        const bool real = trabalho->GetScalarType() == VTK_FLOAT;
        for (int k = k0; k <= k1; ++k)
            for (int j = j0; j <= j1; ++j)
                for (int i = i0; i <= i1; ++i) {
                    void* destino = resultado->GetScalarPointer(i - i0, j - j0, k - k0);
                    // The box may reach beyond the work image. Voxels there have no source and get
                    // -1500, and reading them would leave the image's memory.
                    const bool dentro = i >= e[0] && i <= e[1] && j >= e[2] && j <= e[3] && k >= e[4] && k <= e[5];
                    if (dentro) {
                        // Only the first component of the work image is kept.
                        const auto* origem = static_cast<const char*>(trabalho->GetScalarPointer(i, j, k));
                        (void)componentes;
                        // The size is that of one scalar, which matches the single component
                        // allocated for the result.
                        std::memcpy(destino, origem, size_t(tamanho));
                    } else if (real) {
                        *static_cast<float*>(destino) = -1500.0f;
                    } else {
                        resultado->SetScalarComponentFromDouble(i - i0, j - j0, k - k0, 0, -1500.0);
                    }
                }
        imagem->DeepCopy(resultado);
    } else {
        // With another eixoFatia the result is one flat image instead of a volume: a slice through
        // the cursor, turned as the first slice view is. Without such a view the axes stay
        // unrotated.
        auto fatia = vtkSmartPointer<vtkImageReslice>::New();
        fatia->SetInputData(trabalho);
        double cursor[3] = {0, 0, 0};
        controle->conjuntoCortes->getPosicaoCortes(cursor);
        vtkNew<vtkMatrix4x4> eixosFatia;
        const QList<CCorte2d*>& cortes = controle->conjuntoCortes->getCortes();
        if (!cortes.isEmpty() && cortes.first()->getImagemSlice())
            eixosFatia->DeepCopy(cortes.first()->getImagemSlice()->GetMatrix());
        fatia->SetResliceAxes(eixosFatia);
        // Must follow SetResliceAxes: the origin is written into the matrix set there, and setting
        // the matrix afterwards would discard it.
        fatia->SetResliceAxesOrigin(cursor);
        fatia->SetOutputDimensionality(2);
        fatia->SetInterpolationModeToLinear();
        // Combines 50 layers around the slice into the one image, by VTK's default slab mode, the
        // mean.
        fatia->SetSlabNumberOfSlices(50);
        fatia->Update();
        imagem->DeepCopy(fatia->GetOutput());
    }
    // If the caller passed the controller's own working volume, the result is already in place and
    // copying it onto itself is avoided.
    if (imagem != controle->imagem.Get()) {
        if (!controle->imagem)
            controle->imagem = vtkSmartPointer<vtkImageData>::New();
        controle->imagem->DeepCopy(imagem);
    }
}

// ---------------------------------------------------------------------------------------
// Per-element accessors

QColor CControleExame::getCorElemento(int indice)
{
    // The answer without a list is red, the colour the canal style starts with.
    return listaAtores ? listaAtores->getCorElemento(indice) : QColor(255, 0, 0);
}

void CControleExame::setCorElemento(int indice, const QColor& cor)
{
    // Stored before the index is checked, so a colour chosen with no element selected still
    // becomes the style for new 3-D curves. The mask removes alpha: opaque red 0xFFFF0000 is kept
    // as 0xFF0000.
    estiloCanal->cor = int(cor.rgb() & 0xFFFFFF);
    if (indice < 0 || !listaAtores || indice >= listaAtores->size())
        return;
    listaAtores->setCorElemento(indice, cor);
    renderizarTudo();
}

double CControleExame::getOpacidadeElemento(int indice)
{
    // 1.0, fully opaque, is the answer without a list or for an index past its end.
    return listaAtores && indice < listaAtores->size() ? listaAtores->getOpacidadeElemento(indice) : 1.0;
}

double CControleExame::getEscalaElemento(int indice)
{
    return listaAtores && indice < listaAtores->size() ? listaAtores->getEscalaElemento(indice) : 1.0;
}

void CControleExame::setEscalaElemento(int indice, double escala)
{
    // Unlike setAmpliacao, this does not redraw; the caller has to render to show the change.
    if (listaAtores && indice >= 0 && indice < listaAtores->size())
        listaAtores->setEscalaElemento(indice, escala);
}

void CControleExame::setAmpliacao(int indice, double escala)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    listaAtores->setAmpliacao(indice, escala);
    renderizarTudo();
}

double CControleExame::getRaioTubo(int indice)
{
    return listaAtores && indice < listaAtores->size() ? listaAtores->getRaioTubo(indice) : 1.0;
}

void CControleExame::setEspessuraElemento(int indice, double raio)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    listaAtores->setEspessuraElemento(indice, raio);
    renderizarTudo();
}

void CControleExame::girarElemento(int indice, double angulo, int eixo)
{
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return;
    CAtor* e = listaAtores->at(indice);
    if (e->curva) {
        // Every selected curve turns about Z through the centre of this element's actor.
        listaAtores->girarPontos(indice, angulo);
    } else {
        // Stays at the world origin when there are no slice views, and the element then turns
        // about that point.
        double cursor[3] = {0, 0, 0};
        if (conjuntoCortes)
            conjuntoCortes->getPosicaoCortes(cursor);
        if (!e->imagem && e->ator && conjuntoCortes) {
            // A mesh turns about the cursor: the slice cameras look at it.
            for (CCorte2d* vista : {conjuntoCortes->getCorteAxial(), conjuntoCortes->getCorteSagital(),
                                    conjuntoCortes->getCorteCoronal()}) {
                if (vista && vista->getRenderizador()) {
                    vtkCamera* camera = vista->getRenderizador()->GetActiveCamera();
                    // Moves the point looked at and not the camera itself, so the viewing
                    // direction can change with the cursor.
                    camera->SetFocalPoint(cursor);
                }
            }
        }
        listaAtores->girarElemento(indice, angulo, eixo, cursor);
    }
    renderizarTudo();
}

CAtor* CControleExame::selecionarElemento(int indice)
{
    // Stored even when it is out of range, so passing -1 clears the selection. Code that reads
    // elementoSelecionado must check it against the list first.
    elementoSelecionado = indice;
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return nullptr;
    return listaAtores->at(indice);
}

void CControleExame::ocultarElemento(int indice)
{
    if (listaAtores && indice >= 0 && indice < listaAtores->size())
        listaAtores->esconder(indice);
}

void CControleExame::mostrarElemento(int indice)
{
    if (listaAtores && indice >= 0 && indice < listaAtores->size())
        listaAtores->mostrar(indice);
}

int CControleExame::alternarVisibilidadeElemento(int indice)
{
    // -1 tells the caller that there is no such element; otherwise the result is the list's own.
    if (!listaAtores || indice < 0 || indice >= listaAtores->size())
        return -1;
    return listaAtores->alternarVisibilidade(indice);
}

vtkProp3D* CControleExame::procurarImagemNoPonto(double x, double y, double z, int lado)
{
    // Null stands both for no list and for whatever the list reports as no hit.
    return listaAtores ? listaAtores->procurarImagemNoPonto(x, y, z, lado) : nullptr;
}
