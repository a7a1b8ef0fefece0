/*
 * Gathers points and planes as they are added, then turns them and the scene's curves into meshes
 * and writes them as STL. gravar fills one vtkAppendPolyData with spheres, then clipped planes,
 * then tubes; in separate mode it writes and replaces that appender between the kinds, otherwise
 * all three pile up for one file. Each mesh passes through gravarSTLComGirado, which writes it and
 * a copy turned upside down. Planes and points stay until limpar, so an export can be repeated.
 */
#include "CExportarSTL.h"

#include "CAtor.h"
#include "CControleExame.h"
#include "CGravadorRegistro.h"
#include "CListaAtores.h"
#include "CTemplate.h"

#include <QFile>
#include <QTemporaryDir>

#include <vtkAlgorithmOutput.h>
#include <vtkAppendPolyData.h>
#include <vtkBox.h>
#include <vtkClipPolyData.h>
#include <vtkNew.h>
#include <vtkPlaneSource.h>
#include <vtkPolyData.h>
#include <vtkSTLWriter.h>
#include <vtkSphereSource.h>
#include <vtkTransform.h>
#include <vtkTransformPolyDataFilter.h>
#include <vtkTriangleFilter.h>
#include <vtkTubeFilter.h>

namespace {

// Longest name part kept; leaves room for the folder's limit with "-Curvas-Girado.stl".
constexpr int TAMANHO_MAXIMO_NOME = 120;

// The mesh of `porta` written by VTK's STL writer to a scratch file, then moved over
// `nome` by the atomic writer, so a failed write keeps an older file.
bool gravarSTL(const QByteArray& nome, vtkAlgorithmOutput* porta)
{
    // Deleted with the scratch file when the function returns, on failure too.
    QTemporaryDir rascunho;
    if (!rascunho.isValid())
        return false;
    const QString temporario = rascunho.filePath(QStringLiteral("malha.stl"));
    vtkNew<vtkSTLWriter> escritor;
    escritor->SetFileName(QFile::encodeName(temporario).constData());
    escritor->SetInputConnection(porta);
    if (!escritor->Write())
        return false;
    QFile f(temporario);
    if (!f.open(QIODevice::ReadOnly))
        return false;
    return CGravadorRegistro::gravarArquivo(QFile::decodeName(nome), f.readAll());
}

} // namespace

bool gravarSTLComGirado(const QByteArray& nome, vtkAlgorithmOutput* porta)
{
    bool ok = gravarSTL(nome, porta);
    vtkNew<vtkTransform> giro;
    giro->RotateX(180.0);
    vtkNew<vtkTransformPolyDataFilter> girado;
    girado->SetInputConnection(porta);
    girado->SetTransform(giro);
    girado->Update();
    // The call stands before && so that the turned copy is attempted even when the first file
    // failed. "caso.stl" gives "caso-Girado.stl".
    ok = gravarSTL(nome.left(nome.size() - 4) + "-Girado.stl", girado->GetOutputPort()) && ok;
    return ok;
}

CExportarSTL::CExportarSTL(CControleExame* controle)
    : controle(controle)
{
}

CExportarSTL::~CExportarSTL()
{
    limpar();
}

void CExportarSTL::adicionarPlano(vtkPlaneSource* plano)
{
    if (!plano)
        return;
    // The copy is independent of the caller's plane and holds one reference, which limpar releases
    // with Delete.
    vtkPlaneSource* copia = vtkPlaneSource::New();
    copia->SetOrigin(plano->GetOrigin());
    copia->SetPoint1(plano->GetPoint1());
    copia->SetPoint2(plano->GetPoint2());
    copia->SetResolution(22, 22);
    copia->Update();
    planos.push_back(copia);
}

void CExportarSTL::adicionarPonto(double x, double y, double z, const QString& rotulo)
{
    (void)rotulo;
    pontos.push_back({x, y, z});
}

void CExportarSTL::limpar()
{
    for (vtkPlaneSource* p : planos)
        p->Delete();
    planos.clear();
    pontos.clear();
}

bool CExportarSTL::gravar(const char* nome, bool separados)
{
    if (!nome)
        return false;
    const QByteArray n(nome);
    const QByteArray base = n.left(n.size() - 4);
    bool ok = true;

    auto juntar = vtkSmartPointer<vtkAppendPolyData>::New();
    for (const auto& p : pontos) {
        vtkNew<vtkSphereSource> esfera;
        esfera->SetCenter(p[0], p[1], p[2]);
        esfera->SetRadius(1.0);
        esfera->SetPhiResolution(30);
        esfera->Update();
        juntar->AddInputData(esfera->GetOutput());
    }
    if (separados) {
        juntar->Update();
        ok = gravarSTLComGirado(base + "-Pontos.stl", juntar->GetOutputPort()) && ok;
        // A fresh appender, or the points would turn up again in the planes file.
        juntar = vtkSmartPointer<vtkAppendPolyData>::New();
    }

    for (vtkPlaneSource* plano : planos) {
        vtkNew<vtkBox> caixa;
        if (controle)
            caixa->SetBounds(controle->limites);
        vtkNew<vtkClipPolyData> corte;
        corte->SetInputConnection(plano->GetOutputPort());
        corte->SetClipFunction(caixa);
        // vtkBox is negative inside and the clipper keeps positive values by default; this switch
        // keeps the part within the bounds.
        corte->InsideOutOn();
        corte->Update();
        // Clipping can leave polygons of more than three sides, while STL holds triangles alone.
        vtkNew<vtkTriangleFilter> triangulos;
        triangulos->SetInputConnection(corte->GetOutputPort());
        triangulos->Update();
        juntar->AddInputData(triangulos->GetOutput());
    }
    if (separados) {
        if (!planos.empty()) {
            juntar->Update();
            ok = gravarSTLComGirado(base + "-Planos.stl", juntar->GetOutputPort()) && ok;
        }
        juntar = vtkSmartPointer<vtkAppendPolyData>::New();
    }

    int curvas = 0;
    if (controle && controle->listaAtores) {
        for (CAtor* e : *controle->listaAtores) {
            // Elements with a status other than 0 stay out, and so do curves of fewer than two
            // points, which have no length to wrap a tube around.
            if (!e->curva || e->status != 0 || e->curva->itens->size() < 2)
                continue;
            // The curve through its points, sampled at 50 places.
            vtkNew<vtkPolyData> amostra;
            if (!controle->listaAtores->amostrarCurva(e, amostra, 49))
                continue;
            vtkNew<vtkTubeFilter> tubo;
            tubo->SetInputData(amostra);
            tubo->SetNumberOfSides(20);
            tubo->SetRadius(0.3);
            tubo->Update();
            juntar->AddInputData(tubo->GetOutput());
            // Counted only after sampling succeeded, so separate mode writes no curves file
            // without a tube in it.
            ++curvas;
        }
    }

    if (!separados) {
        juntar->Update();
        ok = gravarSTLComGirado(n, juntar->GetOutputPort()) && ok;
    } else if (curvas > 0) {
        juntar->Update();
        ok = gravarSTLComGirado(base + "-Curvas.stl", juntar->GetOutputPort()) && ok;
    }
    return ok;
}

// The order matters: forbidden characters go first, then "..", then the ends are trimmed. " ..a/b.
// " becomes " ..a_b. ", then " _a_b. " and finally "_a_b".
QString CExportarSTL::nomeSeguro(const QString& texto)
{
    static const QString proibidos = QStringLiteral("/\\:*?\"<>|");
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        const ushort u = c.unicode();
        if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0) || proibidos.contains(c))
            s += QLatin1Char('_');
        else
            s += c;
    }
    while (s.contains(QStringLiteral("..")))
        s.replace(QStringLiteral(".."), QStringLiteral("_"));
    auto aparar = [](QString& t) {
        int i = 0;
        while (i < t.size() && (t[i] == QLatin1Char('.') || t[i].isSpace()))
            ++i;
        int j = t.size();
        while (j > i && (t[j - 1] == QLatin1Char('.') || t[j - 1].isSpace()))
            --j;
        t = t.mid(i, j - i);
    };
    aparar(s);
    if (s.size() > TAMANHO_MAXIMO_NOME) {
        s.truncate(TAMANHO_MAXIMO_NOME);
        // The cut may leave a dot or blank as the new last character, so the ends are trimmed
        // again.
        aparar(s);
    }
    // Reached when the text was empty, all blanks or a lone dot.
    if (s.isEmpty())
        s = QStringLiteral("avaliacao");
    return s;
}

QString CExportarSTL::nomeArquivo(const QString& pasta, const QString& avaliacao)
{
    // Both values go in with a single arg call, so a "%1" within the folder's name is not taken
    // for a placeholder.
    return QStringLiteral("%0/%1.stl").arg(pasta, nomeSeguro(avaliacao));
}
