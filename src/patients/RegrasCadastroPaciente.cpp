#include "RegrasCadastroPaciente.h"

#include "CCatalogoPST.h"
#include "CPacientePST.h"
#include "CProjeto.h"
#include "TextoCampo.h"

#include <QStringList>

namespace {

// A project record date as its text ("dd/MM/yyyy"; empty for no date).
QByteArray textoData(const QDate& data)
{
    return data.isValid() ? data.toString(QStringLiteral("dd/MM/yyyy")).toLatin1() : QByteArray();
}

// The name of a DICOM name's first component group (the alphabetic one), or the whole text.
QString primeiroGrupo(const QString& nomeDicom)
{
    const QString alfabetico = nomeDicom.section(QLatin1Char('='), 0, 0);
    return alfabetico.isEmpty() ? nomeDicom : alfabetico;
}

} // namespace

RegrasCadastroPaciente::Recusa RegrasCadastroPaciente::recusa(const Formulario& f)
{
    if (f.nome.size() > MAXIMO_CARACTERES)
        return Recusa::NomeLongo;
    if (f.indicacao.size() > MAXIMO_CARACTERES)
        return Recusa::IndicacaoLonga;
    return Recusa::Nenhuma;
}

QString RegrasCadastroPaciente::caracteresForaDoRegistro(const Formulario& f)
{
    return QStringList({caracteresForaDoCampo(f.nome), caracteresForaDoCampo(f.indicacao)}).join(QLatin1Char(' ')).trimmed();
}

QString RegrasCadastroPaciente::textoGuardadoNoRegistro(const Formulario& f)
{
    QStringList guardado;
    for (const QString& texto : {f.nome, f.indicacao})
        if (!caracteresForaDoCampo(texto).isEmpty())
            guardado << QLatin1Char('"') + QString::fromLatin1(textoParaCampo(texto, LARGURA_TEXTO)).trimmed() + QLatin1Char('"');
    return guardado.join(QStringLiteral(", "));
}

CPaciente RegrasCadastroPaciente::registroDoFormulario(const CPaciente& atual, const Formulario& f,
                                                       const CPacientePST& cadastro)
{
    CPaciente r = atual;
    bool numero = false;
    r.id = f.id.trimmed().toInt(&numero);
    // A record without a number of its own (0, or a DICOM patient ID that is not a number)
    // takes the next free one: all such records would otherwise share "0.pac".
    if (!numero || r.id <= 0)
        r.id = cadastro.proximoId();
    r.nome = textoParaCampo(f.nome, LARGURA_TEXTO);
    r.dataNasc = f.dataNasc;
    r.sexo = f.sexo == 'F' ? 'F' : 'M';
    r.indicacao = textoParaCampo(f.indicacao, LARGURA_TEXTO);
    r.dataAtend = f.dataAtend;
    r.idRaca = f.idRaca;
    return r;
}

const CPaciente* RegrasCadastroPaciente::outroPacienteSubstituido(const CPacientePST& cadastro, const CPaciente& r,
                                                                  bool idDoPrograma)
{
    // A number the user typed is the user's: saving it replaces that record as it stands.
    if (!idDoPrograma)
        return nullptr;
    const CPaciente* existente = buscarPorId(&cadastro, r.id);
    if (!existente
        || mesmoNomePessoa(QString::fromLatin1(existente->nome).trimmed(), QString::fromLatin1(r.nome).trimmed()))
        return nullptr;
    return existente;
}

RegrasCadastroPaciente::NomeSalvo RegrasCadastroPaciente::nomeSalvo(const QString& digitado, const QByteArray& nomeGravado)
{
    NomeSalvo n;
    n.cabe = textoParaCampo(digitado, LARGURA_TEXTO) == nomeGravado.left(LARGURA_TEXTO - 1);
    n.texto = n.cabe ? digitado : QString::fromLatin1(nomeGravado).trimmed();
    return n;
}

RegrasCadastroPaciente::Troca RegrasCadastroPaciente::troca(const CProjeto& projeto, const QString& nomeInteiro, int id)
{
    Troca t;
    const QString donoAtual = projeto.nomePaciente().trimmed();
    // The record's Latin-1 form of the study's whole name ("?" for what it cannot hold), or
    // the form's cut of a name longer than the record, names the same person and never
    // replaces the whole name.
    const bool latin1DoDono = !caracteresForaDoCampo(donoAtual).isEmpty()
                              && textoParaCampo(donoAtual, LARGURA_TEXTO) == textoParaCampo(nomeInteiro, LARGURA_TEXTO);
    const QString cortado = nomeParaRegistro(donoAtual);
    const bool corteDoDono = cortado != nomeDePessoa(donoAtual) && nomeInteiro == cortado;
    t.formaDoRegistro = !nomeInteiro.isEmpty() && nomeInteiro != donoAtual && (latin1DoDono || corteDoDono);
    t.novoDono = t.formaDoRegistro ? donoAtual : nomeInteiro;
    t.donoAtual = donoAtual.isEmpty() ? QString::number(projeto.seqAtend) : donoAtual;
    const bool temDono = !donoAtual.isEmpty() || projeto.seqAtend != 0;
    const bool outroDono = !mesmoNomePessoa(donoAtual, t.novoDono) || (projeto.seqAtend != 0 && projeto.seqAtend != id);
    t.perguntar = temDono && outroDono;
    return t;
}

void RegrasCadastroPaciente::colocarNoEstudo(CProjeto& projeto, const CPaciente& registro, const NomeSalvo& nome,
                                             const Troca& troca)
{
    projeto.seqAtend = registro.id;
    // An empty field of the record never replaces a filled field of the study (a registered
    // patient put on a study keeps the study's date).
    const auto copiar = [](QByteArray& doEstudo, const QByteArray& doRegistro) {
        if (!doRegistro.trimmed().isEmpty() || doEstudo.trimmed().isEmpty())
            doEstudo = doRegistro;
    };
    // The whole name as typed when the record holds it as its field form; the record's form
    // of the study's whole name leaves the whole name in place.
    if (!troca.formaDoRegistro) {
        if (nome.cabe && !nome.texto.isEmpty())
            projeto.setPaciente(nome.texto);
        else
            copiar(projeto.paciente, registro.nome);
    }
    copiar(projeto.indicacao, registro.indicacao);
    projeto.sexo = registro.sexo;
    copiar(projeto.dataNasc, textoData(registro.dataNasc));
    copiar(projeto.dataAtend, textoData(registro.dataAtend));
    projeto.idRaca = registro.idRaca;
}

bool RegrasCadastroPaciente::mesmoNomePessoa(const QString& a, const QString& b)
{
    const auto palavras = [](QString t) {
        t.replace(QLatin1Char('^'), QLatin1Char(' '));
        QStringList p = t.toCaseFolded().split(QLatin1Char(' '), Qt::SkipEmptyParts);
        p.sort();
        return p;
    };
    return palavras(a) == palavras(b);
}

QString RegrasCadastroPaciente::nomeDePessoa(const QString& nomeDicom)
{
    const QString nome = primeiroGrupo(nomeDicom);
    if (!nome.contains(QLatin1Char('^')))
        return nome;
    const QStringList partes = nome.split(QLatin1Char('^'));
    return (partes.value(1).trimmed() + QLatin1Char(' ') + partes.value(0).trimmed()).trimmed();
}

QString RegrasCadastroPaciente::nomeParaRegistro(const QString& nomeDicom)
{
    return nomeDePessoa(cortarParaCampo(primeiroGrupo(nomeDicom).trimmed(), LARGURA_TEXTO));
}

QString RegrasCadastroPaciente::cortarParaCampo(const QString& texto, int largura)
{
    // Counted as textoParaCampo writes: one byte a character (a pair of surrogates is one),
    // none for a combining mark after a letter.
    const QString composto = texto.normalized(QString::NormalizationForm_C);
    const int maximo = largura - 1;
    int bytes = 0;
    int i = 0;
    const int n = composto.size();
    while (i < n) {
        const bool par = composto.at(i).isHighSurrogate() && i + 1 < n && composto.at(i + 1).isLowSurrogate();
        const uint ponto = par ? QChar::surrogateToUcs4(composto.at(i), composto.at(i + 1)) : composto.at(i).unicode();
        const bool marca = ponto > 0xFF && QChar::category(ponto) == QChar::Mark_NonSpacing && bytes > 0;
        if (!marca) {
            if (bytes >= maximo)
                break;
            ++bytes;
        }
        i += par ? 2 : 1;
    }
    return composto.left(i);
}
