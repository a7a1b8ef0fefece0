/*
 * Runs the path-tracer window: it feeds a file or an in-memory image to the render thread and lets
 * that thread rest while the window is not in front. Open and setData both stop the running thread
 * before they start the next one. The begin and end signals of gStatus then frame the volume and
 * switch the docks on and off. NomeArq decides the folder for saved images, so it has to be set
 * before a save. The recent-file list lives in the user's settings file and is reread for each
 * menu refresh.
 */
#include "CMainWindow.h"

#include "StartupDialog.h"

#include "ArquivoIni.h"
#include "CControleExame.h"
#include "CParametros.h"
#include "CVolume3d.h"
#include "RenderViewCamera.h"
#include "CStatus.h"
#include "CudaUtilities.h"
#include "IconesTavuko.h"
#include "PathTracerUi.h"
#include "Perguntador.h"
#include "QFrameBuffer.h"
#include "QRenderThread.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFileInfo>
#include <QMenuBar>
#include <QSettings>
#include <QStatusBar>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>
#include <QWindow>

#include <vtkCamera.h>
#include <vtkRenderer.h>

// Set by the constructor and reset by the destructor, which is how AbrirRealistic knows whether to
// reuse a window or create one.
CMainWindow* gMainWindow = nullptr;

CMainWindow::CMainWindow(QWidget* pParent) : QMainWindow(pParent)
{
    // A widget with a parent could be embedded in it; the flag keeps this one a separate window
    // while the parent still owns it.
    if (pParent)
        setWindowFlag(Qt::Window);
    gMainWindow = this;
    setCentralWidget(&VtkWidget);
    connect(qApp, &QGuiApplication::focusWindowChanged, this, [this] { UpdateRenderVisibility(); });
    // Which window is in front is also looked at now and then: not every change of the
    // active window reaches this one as an event.
    auto* frente = new QTimer(this);
    connect(frente, &QTimer::timeout, this, &CMainWindow::UpdateRenderVisibility);
    frente->start(250);
    // Has to run before the dock loop below, which adds its toggle actions to the ViewMenu created
    // here.
    CreateMenus();

    statusBar()->showMessage(tr("Ready"));
    statusBar()->setSizeGripEnabled(true);
    statusBar()->addPermanentWidget(&StatusLabel);
    statusBar()->setStyleSheet("QStatusBar::item { border: 0px solid black };");

    for (QDockWidget* dock : {static_cast<QDockWidget*>(&AppearanceDock), static_cast<QDockWidget*>(&LightingDock),
                              static_cast<QDockWidget*>(&CameraDock)}) {
        // The docks stay disabled until OnRenderBegin, so their controls can't be used before a
        // render has started.
        dock->setEnabled(false);
        dock->setAllowedAreas(Qt::AllDockWidgetAreas);
        addDockWidget(Qt::RightDockWidgetArea, dock);
        dock->toggleViewAction()->setIcon(dock->windowIcon());
        ViewMenu->addAction(dock->toggleViewAction());
    }
    // The loop above leaves out the log and statistics docks: they enter the layout only by being
    // tabbed here, and are hidden otherwise.
    if (CParametros::getInstancia()->isFiltrosCompletos()) {
        tabifyDockWidget(&AppearanceDock, &LightingDock);
        tabifyDockWidget(&AppearanceDock, &CameraDock);
        tabifyDockWidget(&AppearanceDock, &LogDock);
        tabifyDockWidget(&AppearanceDock, &StatisticsDock);
    } else {
        LogDock.hide();
        StatisticsDock.hide();
    }
    AppearanceDock.raise();
    setWindowState(windowState() | Qt::WindowMaximized);
    setWindowFilePath(QString());
    StatusLabel.setOpenExternalLinks(true);

    connect(&gStatus, &CStatus::RenderBegin, this, &CMainWindow::OnRenderBegin);
    connect(&gStatus, &CStatus::RenderEnd, this, &CMainWindow::OnRenderEnd);

    // The style sheet applies to the whole application, not just this window. The text is cut at
    // its first zero byte, so the bytes "a{}", zero, "xyz" leave "a{}". If the file can't be
    // opened, the application's current sheet stays.
    QFile style(CParametros::getInstancia()->getEstilo());
    if (style.open(QIODevice::ReadOnly)) {
        QByteArray bytes = style.readAll();
        const int zero = bytes.indexOf('\0');
        if (zero >= 0)
            bytes.truncate(zero);
        qApp->setStyleSheet(QString::fromUtf8(bytes));
    }
    setStyleSheet(QString());
}

// The thread is stopped in the body, before the member widgets are destroyed. The global is
// cleared only if it still points here, so that another window that has taken it over stays
// registered.
CMainWindow::~CMainWindow()
{
    StopRenderThread();
    if (gMainWindow == this)
        gMainWindow = nullptr;
}

void CMainWindow::CreateMenus()
{
    FileMenu = menuBar()->addMenu(textoIdioma("&Arquivo", "File"));
    FileMenu->addSeparator();
    // The loop variable is a reference to the array's pointer, so each new action is stored in its
    // slot. The slots start hidden, and UpdateRecentFileActions at the end of the menu setup fills
    // and shows those in use.
    for (QAction*& action : RecentFileActions) {
        action = new QAction(GetIcon("grid"), QString(), this);
        action->setVisible(false);
        connect(action, &QAction::triggered, this, &CMainWindow::OpenRecentFile);
        FileMenu->addAction(action);
    }
    FileMenu->addSeparator();
    SaveImageAction = FileMenu->addAction(GetIcon("image-export"), textoIdioma("Salvar Imagem", "Save Image"), this,
                                          &CMainWindow::OnSaveImage);
    FileMenu->addSeparator();
    FileMenu->addAction(GetIcon("star"), textoIdioma("Tela Inicial", "Start screen"), this,
                        &CMainWindow::OnStartupDialog);
    FileMenu->addSeparator();
    FileMenu->addAction(GetIcon("door--arrow"), textoIdioma("Sair", "Exit"), this, &QWidget::close);
    menuBar()->addSeparator();
    ViewMenu = menuBar()->addMenu(textoIdioma("&Visualizar", "&View"));
    menuBar()->addSeparator();
    UpdateRecentFileActions();

    QToolBar* file = addToolBar(tr("File"));
    auto* open = new QToolButton(file);
    open->setObjectName("tbAbrir");
    open->setIcon(iconeTavuko(":img/Icons/Abrir.png"));
    open->setToolTip(textoIdioma("Abrir", "Open"));
    connect(open, &QToolButton::pressed, this, QOverload<>::of(&CMainWindow::Open));
    file->addWidget(open);
    auto* photo = new QToolButton(file);
    photo->setObjectName("tbFoto");
    photo->setIcon(iconeTavuko(":img/Icons/foto.png"));
    photo->setToolTip(textoIdioma("Salvar Imagem", "Save Image"));
    connect(photo, &QToolButton::pressed, this, &CMainWindow::OnSaveImage);
    file->addWidget(photo);

    QToolBar* left = addToolBar(tr("Left"));
    // The first column becomes the button's object name, and Posicionar finds the view by that
    // name. A name changed here must be changed in its table too, or the button no longer turns
    // the view.
    const char* const views[][4] = {{"tbAnterior", ":/img/Icons/3d frente", "Frente", "Front"},
                                    {"tbPosterior", ":/img/Icons/3d atras", "Tras", "Back"},
                                    {"tbCima", ":/img/Icons/3d cima", "Cima", "Top"},
                                    {"tbBaixo", ":/img/Icons/3d baixo", "Baixo", "Bottom"},
                                    {"tbEsquerdo", ":/img/Icons/3d esquerda", "Esquerda", "Left"},
                                    {"tbDireito", ":/img/Icons/3d direita", "Direita", "Right"}};
    for (const auto& view : views) {
        auto* button = new QToolButton(left);
        button->setObjectName(view[0]);
        button->setIcon(iconeTavuko(view[1]));
        button->setToolTip(textoIdioma(view[2], view[3]));
        connect(button, &QToolButton::pressed, this, &CMainWindow::Posicionar);
        left->addWidget(button);
    }
}

void CMainWindow::Open()
{
    const QString path =
        Perguntador::atual()->arquivoAbrir(this, tr("Abrir arquivo Dicom..."), QString(), tr("DVUX (*.dvux)"));
    if (!path.isEmpty())
        Open(path);
}

void CMainWindow::Open(QString FilePath)
{
    const QFileInfo info(FilePath);
    // The check comes before the running render is stopped, so a refused file leaves the current
    // render and the recent list as they were.
    if (!QFileInfo::exists(info.absolutePath() + "/paciente.cef")) {
        Perguntador::atual()->informacao(this, "Abrir", "Somente arquivos gerados pelo Tavuko!");
        return;
    }
    StopRenderThread();
    SetCurrentFile(FilePath);
    if (!FilePath.isEmpty())
        StartRenderThread(QDir::toNativeSeparators(FilePath));
    setWindowTitle("Tavu Realistic");
}

void CMainWindow::OpenRecentFile()
{
    if (auto* action = qobject_cast<QAction*>(sender()))
        Open(action->data().toString());
}

// Unlike QWidget::close, which the exit menu entry uses, this leaves the window open: it only
// stops the thread and logs the device memory. Bytes are divided by 1048576, so 536870912 is
// logged as 512.00.
void CMainWindow::Close()
{
    StopRenderThread();
    const double used = double(GetUsedCudaMemory()) / 1048576.0;
    const double total = double(GetTotalCudaMemory()) / 1048576.0;
    Log("Device memory: " + QString::number(used, 'f', 2) + "/" + QString::number(total, 'f', 2) + " MB", "memory");
}

void CMainWindow::OnStartupDialog()
{
    // The chosen device takes effect when the next render thread starts.
    Close();
    QStartupDialog dialog(this);
    dialog.exec();
}

void CMainWindow::Exit()
{
    Close();
}

void CMainWindow::OnRenderBegin()
{
    Log("Rendering started", "control");
    // Each render start frames the volume again, so a view set during the previous render is not
    // kept.
    FrameVolume();
    UpdateRenderVisibility();
    AppearanceDock.setEnabled(true);
    LightingDock.setEnabled(true);
    CameraDock.setEnabled(true);
}

void CMainWindow::OnRenderEnd()
{
    Log("Rendering ended", "control-stop-square");
    LightingDock.setEnabled(false);
    AppearanceDock.setEnabled(false);
    CameraDock.setEnabled(false);
}

void CMainWindow::OnSaveImage()
{
    QRenderThread* thread = gRenderThread;
    if (!thread)
        return;
    thread->Pause = true;
    const QString folder = QFileInfo(NomeArq).absolutePath();
    QDir().mkdir(folder);
    // Takes the first free number from 0 to 99: with img-real-0.jpg and img-real-1.jpg in the
    // folder, n stops at 2. When all hundred names are taken, nothing is written.
    for (int n = 0; n < 100; ++n) {
        const QString name = folder + QString("/img-real-%0.jpg").arg(n);
        if (QFileInfo::exists(name))
            continue;
        // The thread's mutex is held until the image is written, while the frame buffer's mutex is
        // held only to read the size. Code that needs both should take them in this order to avoid
        // a deadlock.
        QMutexLocker lock(&thread->GetMutex());
        int width = 0, height = 0;
        {
            // The host frame has the size of the frame last published.
            QMutexLocker frame(&gFrameBuffer.Mutex);
            width = gFrameBuffer.Width;
            height = gFrameBuffer.Height;
        }
        SaveImage(thread->GetHostFrame(), width, height, name);
        break;
    }
    thread->Pause = false;
}

void CMainWindow::setData(vtkImageData* data)
{
    StopRenderThread();
    StartRenderThread(data);
}

void CMainWindow::SetNomeArq(const QString& FileName)
{
    NomeArq = FileName;
}

void CMainWindow::atualizarCams()
{
    CControleExame* exame = CParametros::getInstancia()->controleExame;
    if (!exame || !exame->volume3d || !exame->volume3d->renderer)
        return;
    // The odd entries of limites form the upper corner: {0, 100, 0, 120, 0, 80} gives (100, 120,
    // 80). Without an exam, a 3-D volume or its renderer, the tracer's camera stays as it is.
    const double upper[3] = {exame->limites[1], exame->limites[3], exame->limites[5]};
    ImportViewCamera(exame->volume3d->renderer->GetActiveCamera(), upper);
}

void CMainWindow::InicarCams()
{
    FrameVolume();
    CamerasFramed = true;
}

void CMainWindow::FrameVolume()
{
    FrameSceneVolumeFromMainView();
}

void CMainWindow::Expandir()
{
    gCamera.GetFilm().SetWidth(1920);
    gCamera.GetFilm().SetHeight(1080);
}

// One slot serves all six buttons and tells them apart by the sender's object name. Called
// directly, it has no sender: the film is still set to 1920 by 1080, but the view doesn't turn.
void CMainWindow::Posicionar()
{
    Expandir();
    static const struct
    {
        const char* Button;
        char Axis;
    } views[] = {{"tbAnterior", 'A'}, {"tbPosterior", 'P'}, {"tbCima", 'S'},
                 {"tbBaixo", 'I'},    {"tbEsquerdo", 'L'},  {"tbDireito", 'R'}};
    const QObject* button = sender();
    if (!button)
        return;
    for (const auto& view : views)
        if (button->objectName() == QLatin1String(view.Button))
            VtkWidget.SetAxisView(view.Axis);
}

void CMainWindow::SetCurrentFile(const QString& Path)
{
    NomeArq = Path;
    setWindowFilePath(Path);
    // The user's settings file is read and written through the checks of every file the
    // program keeps (a FIFO or device there would hang or be replaced).
    const QString store = arquivoConfiguracaoUsuario();
    QStringList files = abrirIniLeitura(store)->value("recentFileList").toStringList();
    // Removing the path before prepending it moves a known file to the top instead of listing it
    // twice: opening B with A, B, C stored gives B, A, C. The oldest entries drop off beyond
    // MaxRecentFiles.
    files.removeAll(Path);
    files.prepend(Path);
    while (files.size() > MaxRecentFiles)
        files.removeLast();
    QString problem;
    if (!gravarIni(store, [&](QSettings& settings) { settings.setValue("recentFileList", files); }, &problem))
        Log(problem, 2);
    // The menus reread the settings file rather than use the list built above, so after a failed
    // write they show what is really stored.
    for (QWidget* widget : QApplication::topLevelWidgets())
        if (auto* window = qobject_cast<CMainWindow*>(widget))
            window->UpdateRecentFileActions();
    if (gMainWindow && gMainWindow != this && gMainWindow->parentWidget())
        gMainWindow->UpdateRecentFileActions();
}

void CMainWindow::UpdateRecentFileActions()
{
    const QStringList files = abrirIniLeitura(arquivoConfiguracaoUsuario())->value("recentFileList").toStringList();
    const int n = qMin(files.size(), int(MaxRecentFiles));
    for (int i = 0; i < n; ++i) {
        // For the first file, /a/b.dvux, the text is "&1 b.dvux", where the ampersand makes 1 the
        // shortcut key. The number is filled in before the name, so a "%1" inside a file name is
        // left alone. The full path goes into the action's data, from which OpenRecentFile takes
        // it.
        RecentFileActions[i]->setText(tr("&%1 %2").arg(i + 1).arg(QFileInfo(files[i]).fileName()));
        RecentFileActions[i]->setData(files[i]);
        RecentFileActions[i]->setVisible(true);
    }
    for (int i = n; i < MaxRecentFiles; ++i)
        RecentFileActions[i]->setVisible(false);
}

void CMainWindow::UpdateRenderVisibility()
{
    // Hidden, minimised or in the background: the tracer rests until the window is shown and
    // in front again. In the background means that it is not the active window: another
    // window of this program is, or none is because another application is in front.
    if (gRenderThread)
        gRenderThread->Hidden = !isVisible() || isMinimized() || QApplication::activeWindow() != window();
}

bool CMainWindow::event(QEvent* e)
{
    // The zero delay runs the check after this event has been handled, when the visible, minimised
    // and active states have settled.
    if (e->type() == QEvent::Show || e->type() == QEvent::Hide || e->type() == QEvent::WindowStateChange
        || e->type() == QEvent::WindowActivate || e->type() == QEvent::WindowDeactivate)
        QTimer::singleShot(0, this, &CMainWindow::UpdateRenderVisibility);
    // A window opened or shown again comes to the front (once it is on the screen), so that
    // it renders rather than rest behind the window that opened it.
    if (e->type() == QEvent::Show) {
        QTimer::singleShot(150, this, [this] {
            // The state is tested again after the delay because the window may have been hidden,
            // minimised or activated in the meantime.
            if (isVisible() && !isMinimized() && !isActiveWindow()) {
                raise();
                activateWindow();
            }
        });
    }

    // Only the first activation frames the cameras. The flag is set at once, not in the delayed
    // call, so that a second activation within the 200 ms doesn't schedule another framing.
    if (e->type() == QEvent::WindowActivate && !CamerasStarted) {
        QTimer::singleShot(200, this, &CMainWindow::InicarCams);
        CamerasStarted = true;
    }
    if (e->type() == QEvent::Resize) {
        // At 520 wide the docks are hidden and at 531 they return, while at exactly 530 nothing
        // changes. Resizes before the first activation hide nothing, and DocksNarrowHidden keeps
        // docks from being shown unless this code hid them.
        if (width() < 530 && CamerasStarted) {
            AppearanceDock.hide();
            LightingDock.hide();
            CameraDock.hide();
            DocksNarrowHidden = true;
        }
        if (DocksNarrowHidden && width() > 530) {
            AppearanceDock.show();
            LightingDock.show();
            CameraDock.show();
            DocksNarrowHidden = false;
        }
    }
    return QMainWindow::event(e);
}

bool CMainWindow::eventFilter(QObject*, QEvent*)
{
    return false;
}

// Rendering stops before the window closes. AbrirRealistic can show the hidden window again and
// give it a new volume.
void CMainWindow::closeEvent(QCloseEvent* bar)
{
    StopRenderThread();
    QMainWindow::closeEvent(bar);
}

// One window is kept for all hand-overs, so Parent matters only when it is created. The project
// folder /p/x gives the file name /p/x/Volume.dvux, which makes OnSaveImage write into /p/x; the
// name is set before the render starts.
CMainWindow* AbrirRealistic(QWidget* Parent, vtkImageData* Volume, const QString& ProjectFolder)
{
    CMainWindow* window = gMainWindow;
    if (!window) {
        window = new CMainWindow(Parent);
        window->show();
    } else if (window->isHidden()) {
        window->show();
    }
    gMainWindow = window;
    window->SetNomeArq(ProjectFolder + "/Volume.dvux");
    window->setData(Volume);
    return window;
}
