#include "CFormBuilder.h"

#include "CControleExame.h"
#include "CParametros.h"
#include "CConjuntoJanelas.h"
#include "ConfiguracaoRender.h"
#include "IJanelasPanoramicas.h"
#include "LayoutJanelaVista.h"
#include "views/CConjuntoCortes.h"
#include "views/CCorte2d.h"
#include "views/CVolume3d.h"
#include "views/ModoAbertura.h"
#include "persistence/TipoVista.h"

#include <QBoxLayout>
#include <QComboBox>
#include <QGuiApplication>
#include <QScreen>
#include <QScrollBar>
#include <QVTKOpenGLNativeWidget.h>

#include <vtkImageData.h>
#include <vtkNew.h>
#include <vtkRenderWindow.h>
#include <vtkRenderer.h>
#include <vtkRendererCollection.h>

IJanelasPanoramicas* (*CFormBuilder::buscarJanelasPanoramicas)(CControleExame*) = nullptr;

CFormBuilder::CFormBuilder()
{
    wEsquerda = new QWidget();
    wDireita = new QWidget();
    // Small screens keep the same icon size: the column is laid out for 24 pixels.
    const QList<QScreen*> telas = QGuiApplication::screens();
    if (!telas.isEmpty() && telas.first()->geometry().height() < 950)
        tamIcone = LayoutJanelaVista::tamanhoIcone;
}

CFormBuilder::~CFormBuilder()
{
    // The side panels belong to the container once they are in its layout; until then
    // (every window but the 3-D one) they are the builder's.
    if (!ladosNoLayout) {
        delete wEsquerda;
        delete wDireita;
    }
}

bool CFormBuilder::atualizarExame()
{
    return exame != nullptr;
}

void CFormBuilder::criarJanela(int tipoJanela, const QString& nomeJanela, QWidget* conteiner, bool lados)
{
    tipo = tipoJanela;
    nome = nomeJanela;

    auto* vertical = new QVBoxLayout(conteiner);
    vertical->setSpacing(0);
    vertical->setContentsMargins(0, 0, 0, 0);
    auto* hltopo = new QHBoxLayout();
    hltopo->setObjectName(QStringLiteral("hltopo"));
    hltopo->setSpacing(0);
    hltopo->setContentsMargins(0, 0, 0, 0);
    vertical->addLayout(hltopo);
    auto* hl3d = new QHBoxLayout();
    hl3d->setObjectName(QStringLiteral("hl3d"));
    hl3d->setSpacing(0);
    hl3d->setContentsMargins(0, 0, 0, 0);
    vertical->addLayout(hl3d);

    janelaVTK = new QVTKOpenGLNativeWidget();
    janelaVTK->setObjectName(QStringLiteral("janelaVTK_") + QString::number(tipo));
    janelaVTK->setMinimumSize(0, 0);
    janelaVTK->setMaximumSize(16777215, 16777215);
    janelaVTK->setAcceptDrops(true);

    if (lados) {
        hl3d->addWidget(wEsquerda);
        wEsquerda->hide();
        ladosNoLayout = true;
    }

    janelaRender = janelaVTK->renderWindow();
    janelaRender->SetMultiSamples(0);   // see configurarJanelasRender
    registrarQuadrosRender(janelaRender, nome);
    hl3d->addWidget(janelaVTK);
    if (tipo == TipoVista::Vista3d) {
        // A renderer of its own until a study gives the window the 3-D view's renderer.
        vtkNew<vtkRenderer> renderer;
        janelaRender->AddRenderer(renderer);
    }
    janelaRender->Render();

    sb = new QScrollBar();
    sb->setObjectName(QStringLiteral("sb"));
    sb->setValue(50);
    sb->setOrientation(Qt::Vertical);
    sb->setStyleSheet(QStringLiteral("width:10px"));
    sb->setCursor(Qt::PointingHandCursor);
    connect(sb, SIGNAL(sliderMoved(int)), this, SLOT(moverCorte(int)));
    connect(sb, SIGNAL(sliderReleased()), this, SLOT(soltaScroll()));
    // A click on the bar's arrows or trough steps the slice too (a drag is sliderMoved).
    connect(sb, &QAbstractSlider::actionTriggered, this, [this](int acao) {
        if (acao != QAbstractSlider::SliderMove && acao != QAbstractSlider::SliderNoAction)
            moverCorte(sb->sliderPosition());
    });
    hl3d->addWidget(sb);

    if (lados) {
        hl3d->addWidget(wDireita);
        wDireita->hide();
        criarToolbar(hl3d, hltopo);
        criarToolbar3d(wgToolBar);
    } else {
        criarToolbar(hl3d, hltopo);
    }

    container = conteiner;
    renderizar();
}

void CFormBuilder::conectarExame()
{
    if (!exame || !exame->conjuntoCortes)
        return;
    // The program starts without a study with its render panes hidden.
    if (janelaVTK && janelaVTK->isHidden())
        janelaVTK->show();
    if (!exame->janelasConectadas.contains(this))
        exame->janelasConectadas.append(this);

    if (tipo == TipoVista::Vista3d) {
        corte = nullptr;
        if (exame->corteUnicoDeArquivo() && janelaRender) {
            // A slice opened from a single file has no 3-D view to draw: the pane keeps no
            // renderer (not even an earlier study's), and the view controller no window, so
            // that nothing renders or captures it (first frame, thumbnails, pictures, videos).
            while (vtkRenderer* r = janelaRender->GetRenderers()->GetFirstRenderer())
                janelaRender->RemoveRenderer(r);
            if (exame->volume3d && exame->volume3d->janela == janelaRender)
                exame->volume3d->janela = nullptr;
        } else if (exame->volume3d && janelaRender) {
            CVolume3d* v = exame->volume3d;
            v->janela = janelaRender;
            // Puts the 3-D view's renderer in place of the window's first renderer.
            v->configurarFundo();
            // Anaglyph stereo composes both eyes in the one picture: the window needs no
            // stereo-capable (left and right) buffers, which would double its frame buffers.
            janelaRender->SetStereoTypeToAnaglyph();
            v->ativarEstiloVolume();
        }
    } else if (janelaRender) {
        corte = exame->conjuntoCortes->criarCorte(janelaRender, tipo);
        // The panoramic and cross-section windows show the panes of the study's views manager.
        if (tipo == TipoVista::Panoramica || tipo == TipoVista::Transversal) {
            if (CConjuntoJanelas* janelas = CConjuntoJanelas::criarParaExame(exame))
                janelas->setRenderWindow(tipo, janelaRender);
        }
    }

    if (!controlesCriados && wgBarraTopo) {
        controlesCriados = true;
        criarControlesExame();
        if (tipo == TipoVista::Panoramica)
            criarBarraPan(wgBarraTopo);
        else if (tipo == TipoVista::Transversal)
            criarBarraCortes(wgBarraTopo);
    }

    if (const char eixo = LayoutJanelaVista::eixoScroll(tipo))
        configurarScroll(eixo);

    if (!conexoesTamanho && cmbTamanhos) {
        conexoesTamanho = true;
        if (tipo == TipoVista::Vista3d) {
            connect(cmbTamanhos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, c = cmbTamanhos](int indice) { proporcao3d(c->itemText(indice)); });
        } else if (tipo >= TipoVista::Coronal && tipo <= TipoVista::Axial) {
            connect(cmbTamanhos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, c = cmbTamanhos](int indice) { quadroCorte(c->itemText(indice)); });
            if (cmbPan)
                connect(cmbPan, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                        [this, c = cmbPan](int indice) { tipoExibicao(c->itemText(indice)); });
        } else if (tipo == TipoVista::Transversal) {
            connect(cmbTamanhos, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
                    [this, c = cmbTamanhos](int indice) { geraCortesPan(c->itemText(indice)); });
        }
    }

    // Frames of a size are for volumes; mesh and picture studies keep the whole view.
    if (tipo != TipoVista::Panoramica && cmbTamanhos)
        cmbTamanhos->setEnabled(exame->modoAbertura < ModoAbertura::Imagem);
}

void CFormBuilder::abrirImagem(const char* arquivo)
{
    if (!exame)
        return;
    if (!exame->janelasConectadas.contains(this))
        exame->janelasConectadas.append(this);
    tipo = TipoVista::Imagem;
    nome = QStringLiteral("Arquivo");
    if (!exame->conjuntoCortes || !arquivo)
        return;
    if (janelaVTK) {
        corte = exame->conjuntoCortes->criarCorteImagem(janelaRender, arquivo);
    } else {
        // Without a render widget the picture view gets a window of its own, kept by VTK's
        // reference counting through the view.
        vtkNew<vtkRenderWindow> janela;
        corte = exame->conjuntoCortes->criarCorteImagem(janela, arquivo);
        janelaRender = corte ? static_cast<vtkRenderWindow*>(janela) : nullptr;
    }
}

void CFormBuilder::configurarScroll(char eixo)
{
    if (!exame || !sb)
        return;
    vtkImageData* imagem = exame->getImagemAtual();
    if (!imagem)
        return;
    int dimensoes[3];
    double espacamento[3];
    imagem->GetDimensions(dimensoes);
    imagem->GetSpacing(espacamento);
    int maximo = 0;
    int valor = 0;
    // The window's own slice view gives the position (the controller's axis letters name
    // views, not volume axes).
    const double posicao = corte ? corte->getPosicao() : 0.0;
    if (!LayoutJanelaVista::limitesScroll(eixo, dimensoes, espacamento, posicao, &maximo, &valor))
        return;
    sb->setMaximum(maximo);
    sb->setValue(valor);
}

void CFormBuilder::atualizarScroll()
{
    // Only a slice view of the current study: while a new study attaches its windows one
    // by one, the others still hold the last study's views.
    if (!atualizarExame() || !corte || !sb || !exame->conjuntoCortes
        || !exame->conjuntoCortes->getCortes().contains(corte))
        return;
    vtkImageData* imagem = exame->getImagemAtual();
    if (!imagem)
        return;
    const double passo = passoEixo();
    if (!(passo > 0.0))
        return;
    const bool bloqueado = sb->blockSignals(true);
    sb->setValue(int(corte->getPosicao() / passo));
    sb->blockSignals(bloqueado);
}

void CFormBuilder::renderizar()
{
    if (janelaVTK && janelaRender)
        janelaRender->Render();
}

void CFormBuilder::reiniciarTipoSelecao()
{
    if (cmbTipos) {
        const bool bloqueado = cmbTipos->blockSignals(true);
        cmbTipos->setCurrentIndex(0);
        cmbTipos->blockSignals(bloqueado);
    }
    if (!atualizarExame() || !buscarJanelasPanoramicas)
        return;
    if (IJanelasPanoramicas* janelas = buscarJanelasPanoramicas(exame))
        janelas->setTipoSelecao(0);
}
