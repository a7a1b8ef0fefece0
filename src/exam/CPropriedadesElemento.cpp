/*
 * Writes the placement and clip box of a scene element to a small text file ending in .prop, reads
 * them back, and also renders the element's fields as JSON. The text is a bare sequence of numbers
 * with no labels, so the writer and the parser must agree on order: pose, version, matrix count,
 * matrix, clip flag, box. Saving goes through a temporary file that is confirmed in a second step.
 * Loading parses the text and changes the element in place, while the JSON functions only read it.
 */
#include "CPropriedadesElemento.h"
#include "ArquivoMantido.h"

#include "CAtor.h"
#include "CCaixaRecorte.h"

#include <QFile>
#include "ArquivoGravacao.h"

#include <QSaveFile>
#include <QTextStream>

#include <vtkActor.h>
#include <vtkLinearTransform.h>
#include <vtkMatrix4x4.h>
#include <vtkProp3D.h>
#include <vtkSmartPointer.h>
#include <vtkTransform.h>

namespace {

// Fixed notation with three decimals: 0.12345 is stored as 0.123, so a reloaded value can differ
// slightly from the one in memory.
QByteArray numero(double v) { return QByteArray::number(v, 'f', 3); }

QByteArray linha3(const double v[3])
{
    return numero(v[0]) + ' ' + numero(v[1]) + ' ' + numero(v[2]) + '\n';
}

// Reads numbers one by one in the C locale; a missing or unreadable value reads as 0 and
// marks the stream as ended.
class LeitorNumeros
{
public:
    explicit LeitorNumeros(const QByteArray& texto) : m_partes(texto.simplified().split(' ')) {}
    bool real(double* v)
    {
        *v = 0.0;
        // Splitting an empty text still yields one empty part, hence the isEmpty test. Once m_fim
        // is set every later read gives 0, so values after a bad one are never taken for an
        // earlier field.
        if (m_fim || m_i >= m_partes.size() || m_partes[m_i].isEmpty()) {
            m_fim = true;
            return false;
        }
        bool ok = false;
        const double lido = m_partes[m_i++].toDouble(&ok);
        if (!ok) {
            m_fim = true;
            return false;
        }
        *v = lido;
        return true;
    }
    // Goes through real(), so 16.000 is accepted as 16 and a fraction is cut off.
    bool inteiro(int* v)
    {
        double d = 0.0;
        const bool ok = real(&d);
        *v = static_cast<int>(d);
        return ok;
    }

private:
    QList<QByteArray> m_partes;
    int m_i = 0;
    bool m_fim = false;
};

} // namespace

QByteArray CPropriedadesElemento::texto(const CAtor& elemento)
{
    // The actor wins when both are set; the cast gives the two branches a common pointer type.
    vtkProp3D* prop = elemento.ator ? static_cast<vtkProp3D*>(elemento.ator.GetPointer()) : elemento.imagem.GetPointer();
    if (!prop)
        return QByteArray();
    QByteArray t;
    t += linha3(prop->GetPosition());
    t += linha3(prop->GetOrientation());
    t += linha3(prop->GetScale());
    t += "3\n";
    // GetMatrix() already combines position, orientation, scale and the user transform, which is
    // why aplicar sets either the matrix or the pose, not both.
    if (elemento.ator && elemento.ator->GetUserTransform()) {
        t += "16\n";
        vtkMatrix4x4* m = elemento.ator->GetMatrix();
        for (int i = 0; i < 4; ++i)
            for (int j = 0; j < 4; ++j)
                t += numero(m->GetElement(i, j)) + '\n';
    } else {
        t += "0\n";
    }
    // Without clipping nothing follows the matrix part. A plain actor thus ends in "3" and "0",
    // and the parser's read of the flag runs past the end and gives 0, meaning not clipped.
    if (elemento.recortado) {
        t += "1\n";
        if (elemento.crop) {
            const CCaixaRecorte& c = *elemento.crop;
            t += numero(c.x1) + ' ' + numero(c.y1) + ' ' + numero(c.z1) + ' ' + numero(c.x2) + ' ' +
                 numero(c.y2) + ' ' + numero(c.z2) + '\n';
        }
    }
    return t;
}

bool CPropriedadesElemento::salvar(const QString& nome, const CAtor& elemento)
{
    QString erro;
    const QString temporario = preparar(nome, elemento, &erro);
    // An empty path with no error means there was no prop to describe, which counts as success.
    if (temporario.isEmpty())
        return erro.isEmpty();
    return ArquivoGravacao::confirmarTemporario(temporario, nome + ".prop", nullptr);
}

// Writes only the temporary file and returns its path; the .prop file is replaced when the caller
// confirms it. An empty result is a failure only if erro has text.
QString CPropriedadesElemento::preparar(const QString& nome, const CAtor& elemento, QString* erro)
{
    erro->clear();
    const QByteArray t = texto(elemento);
    if (t.isEmpty())
        return QString();
    const QString temporario = ArquivoGravacao::gravarTemporario(nome + ".prop", t, erro);
    if (temporario.isEmpty() && erro->isEmpty())
        *erro = QStringLiteral("%1.prop could not be written").arg(nome);
    return temporario;
}

bool CPropriedadesElemento::ler(const QString& nome, CAtor* elemento)
{
    QFile arquivo(nome + ".prop");
    if (!abrirLeituraRegular(arquivo))
        return false;
    // A property file is a few hundred bytes; anything far larger is not one.
    aplicar(arquivo.read(1 << 16), elemento);
    return true;
}

void CPropriedadesElemento::aplicar(const QByteArray& texto, CAtor* elemento)
{
    LeitorNumeros leitor(texto);
    double pose[9];
    for (double& v : pose)
        leitor.real(&v);
    int versao = 0;
    int quantidade = 0;
    double matriz[16] = {};
    bool temMatriz = false;
    int flag = 0;
    double caixa[6] = {};
    if (leitor.inteiro(&versao)) {
        // Versions below 3 carry no count, so 16 matrix values are assumed for them.
        quantidade = 16;
        if (versao >= 3)
            leitor.inteiro(&quantidade);
        // Keeps the loop below inside matriz whatever count the file gives.
        if (quantidade > 16)
            quantidade = 16;
        if (quantidade < 0)
            quantidade = 0;
        int lidos = 0;
        for (int i = 0; i < quantidade; ++i)
            if (leitor.real(&matriz[i]))
                ++lidos;
        // A matrix cut short, say 15 of 16 values, is dropped and the pose is used instead.
        temMatriz = quantidade > 0 && lidos == quantidade;
        if (versao > 2) {
            leitor.inteiro(&flag);
            for (double& v : caixa)
                leitor.real(&v);
        }
    }
    elemento->recortado = flag == 1;
    if (elemento->recortado) {
        // The element holds its box by raw pointer, so the old one is released before being
        // replaced. When the flag is not 1, an existing box stays as it was.
        delete elemento->crop;
        elemento->crop = new CCaixaRecorte;
        elemento->crop->x1 = caixa[0];
        elemento->crop->y1 = caixa[1];
        elemento->crop->z1 = caixa[2];
        elemento->crop->x2 = caixa[3];
        elemento->crop->y2 = caixa[4];
        elemento->crop->z2 = caixa[5];
    }
    auto aplicarPose = [&](vtkProp3D* prop) {
        prop->SetPosition(pose[0], pose[1], pose[2]);
        prop->SetOrientation(pose[3], pose[4], pose[5]);
        prop->SetScale(pose[6], pose[7], pose[8]);
    };
    if (elemento->ator) {
        if (temMatriz) {
            auto m = vtkSmartPointer<vtkMatrix4x4>::New();
            m->DeepCopy(matriz);
            auto t = vtkSmartPointer<vtkTransform>::New();
            t->SetMatrix(m);
            elemento->ator->SetUserTransform(t);
        } else {
            aplicarPose(elemento->ator);
        }
    } else if (elemento->imagem) {
        aplicarPose(elemento->imagem);
    }
}

QJsonObject CPropriedadesElemento::toJson(const CCaixaRecorte& caixa)
{
    QJsonObject o;
    o["x1"] = caixa.x1;
    o["y1"] = caixa.y1;
    o["z1"] = caixa.z1;
    o["x2"] = caixa.x2;
    o["y2"] = caixa.y2;
    o["z2"] = caixa.z2;
    return o;
}

// Takes the pose from the element's own fields, not from the VTK prop as texto does. A null name
// becomes an empty string and a missing box an empty object, so the keys are present either way.
QJsonObject CPropriedadesElemento::toJson(const CAtor& e)
{
    QJsonObject o;
    o["status"] = e.status;
    o["nome"] = e.nome ? *e.nome : QString();
    o["lado"] = e.lado;
    o["fase"] = e.fase;
    o["bloqueado"] = e.bloqueado;
    for (int i = 0; i < 3; ++i) {
        o[QString("posicao%1").arg(i)] = e.posicao[i];
        o[QString("escala%1").arg(i)] = e.escala[i];
        o[QString("orientacao%1").arg(i)] = e.orientacao[i];
    }
    o["opacidade"] = e.opacidade;
    o["cor"] = static_cast<qint32>(e.cor);
    o["espessura"] = e.espessura;
    o["comprimento"] = e.comprimento;
    o["corteParasag"] = e.corteParasag;
    o["contorno"] = e.contorno;
    o["tipo"] = e.tipo;
    o["respeitaAngular"] = e.respeitaAngular;
    o["recortado"] = e.recortado;
    o["regiao"] = e.regiao;
    o["crop"] = e.crop ? toJson(*e.crop) : QJsonObject();
    return o;
}
