// CControleExame: the model object of one open study.
//
// The main window creates one per study, makes it the current controller
// (CParametros::controleExame) and calls abrirExame. The controller owns the working
// volume `imagem` and its unprocessed copy `imagemOriginal`; the volume and DICOM readers
// (ArquivosVolume, LeituraDicom) fill them through the current controller, reporting to
// its progress dialog and progress observer.
//
// This class so far holds the folders, flags and volume members that opening and saving
// volumes need; the views, scene and project members join it as those parts are built.
#pragma once

#include <vtkSmartPointer.h>

#include <QString>
#include <atomic>
#include <memory>

class CBuildPST;
class CProjeto;
class QProgressDialog;
class vtkCommand;
class vtkImageAlgorithm;
class vtkImageChangeInformation;
class vtkImageData;
class vtkSmartVolumeMapper;

class CControleExame
{
public:
    // `dadosProjeto` is the project data store (not owned; may be null).
    explicit CControleExame(CBuildPST* dadosProjeto = nullptr);
    ~CControleExame();
    CControleExame(const CControleExame&) = delete;
    CControleExame& operator=(const CControleExame&) = delete;

    // Fills this controller with the study at `caminho` (a folder or a file, Latin-1 /
    // local 8-bit): folders, side file, volume, reduction. False when the user cancelled
    // or the study could not be read; then `erroLeitura` says why (empty for a cancel),
    // the controller holds no volume and is no longer the current controller.
    bool abrirExame(const char* caminho, int nivelReducao);

    void setObservadorProgresso(vtkCommand* observador);
    // Sets the progress dialog's value (truncated) when a dialog is set.
    void setProgresso(double valor);

    // The current volume image: the output of `filtroAtual` when set, else of
    // `mudancaInformacao`.
    vtkImageData* getImagemAtual();
    // The second volume (the input of `mapperVolume2`), or null.
    vtkImageData* getImagemVolume();

    // Writes a volume file: the second volume (escolhaVolume 2), else a copy of the
    // unprocessed data (`original`) or of the current image; `cortar` cuts it to the
    // slice-view set's crop box when there is one. False when the file was not written
    // (the old file is then kept).
    bool salvarVolume(const char* nome, int nivel, bool original, bool cortar, int escolhaVolume);

    // Puts a volume just read into `imagem` (sharing the reader's buffer, which the reader
    // gives up) and a deep copy into `imagemOriginal`.
    void guardarVolumeLido(vtkImageData* lido);

    // ---- members (names as the rest of the program uses them) ----
    vtkSmartPointer<vtkCommand> observadorProgresso;
    vtkSmartPointer<vtkImageData> imagem;
    vtkSmartPointer<vtkImageData> imagemOriginal;
    vtkSmartPointer<vtkImageAlgorithm> filtroAtual;
    vtkSmartPointer<vtkImageData> niveisMultiVolume[11];
    std::atomic<int> nivelMultiVolume{0};
    vtkSmartPointer<vtkSmartVolumeMapper> mapperVolume2;
    vtkSmartPointer<vtkImageChangeInformation> mudancaInformacao;
    double limites[6] = {0, 320, 0, 320, 0, 320};
    QString pastaExame;
    QString pastaProjeto;
    bool volumeJaAngulado = false;
    int modoAbertura = 0;        // 0 volume, 1 model, 2 picture study
    int tipoArquivoVolume = 0;   // 0 not a volume file, 1 volume file, 2 "volumecomp.dvux"
    CProjeto* projeto = nullptr;
    QProgressDialog* dialogoProgresso = nullptr;   // not owned
    CBuildPST* dadosProjeto = nullptr;             // not owned
    bool arquivoUnico = false;
    QString* nomePacienteDicom = nullptr;
    int tipoExame = 0;   // 0 DICOM or volume file, 1 TIFF, 2 BMP, 3 DICOM folder of a picked
                         // file, 4 ".raw", 5 ".vol", 6 ".nrrd"

    // Why the last open failed; empty when it succeeded or the user cancelled.
    QString erroLeitura;

private:
    bool lerVolume(const QString& caminho, int nivelReducao);
    bool lerSerieImagens();
    void lerArquivoDef(const QString& caminho);
    void falharAbertura();

    std::unique_ptr<CProjeto> projetoProprio;
    std::unique_ptr<QString> nomePacienteProprio;
};
