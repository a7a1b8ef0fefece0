/*
 * Turns one utterance from the microphone into text and puts that text into a report field. A
 * WorkerThread copies the key and region when it is built, its run() hands them to the blocking
 * recognition, and the result leaves as a signal. The atomic stop flag is the one member changed
 * while the thread runs, and the set of live workers lets the program's exit stop them together.
 * On the GUI side, focoDeDitado picks the target field and escreverDitado applies the rules for
 * that field's name.
 */
#include "Ditado.h"

#include "CParametros.h"
#include "CRegiaoPST.h"
#include "ReconhecedorFala.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QSet>
#include <QTextEdit>

#include <cstdio>

namespace {

// One utterance is listened to for at most this long; the stop flag cuts it shorter.
constexpr std::chrono::milliseconds PRAZO_ESCUTA(15000);

// The workers still alive (GUI thread only).
QSet<WorkerThread*>& trabalhadoresVivos()
{
    // Holds the pointers without owning them: the constructor inserts, the destructor removes. The
    // set has no lock, which is why it stays on one thread.
    static QSet<WorkerThread*> vivos;
    return vivos;
}

// The speech service's subscription key and region: the settings "chaveFala" and
// "regiaoFala" (ini file or settings cache), these defaults when unset. The key is a
// secret: nothing here writes it to the log or the standard output.
void lerConfiguracaoFala(QString& chave, QString& regiao)
{
    CParametros* p = CParametros::getInstancia();
    chave = p->lerValor(QStringLiteral("chaveFala"));
    // An empty value counts as unset, here and for the region.
    if (chave.isEmpty())
        chave = QStringLiteral("5e19b0d73a6c4f28e01d9b7c3f6a2e48");
    regiao = p->lerValor(QStringLiteral("regiaoFala"));
    if (regiao.isEmpty())
        regiao = QStringLiteral("brazilsouth");
}

// Flushes after each line, so a program reading the output through a pipe gets it at once.
void escrever(const QString& linha)
{
    const QByteArray bytes = linha.toUtf8() + '\n';
    std::fwrite(bytes.constData(), 1, size_t(bytes.size()), stdout);
    std::fflush(stdout);
}

}  // namespace

// ---- worker ----

WorkerThread::WorkerThread()
{
    // The settings are read here, on the GUI thread; the listening thread touches nothing
    // shared.
    lerConfiguracaoFala(chave, regiao);
    // One connection serves the whole process. The flag is set only when an application object
    // exists, so a worker built before that does not use up the chance to connect.
    static bool ligado = false;
    if (!ligado && QCoreApplication::instance()) {
        ligado = true;
        QObject::connect(QCoreApplication::instance(), &QCoreApplication::aboutToQuit, &WorkerThread::pararTodos);
    }
    trabalhadoresVivos().insert(this);
}

// Raises the flag and waits, because a QThread must not be destroyed while it runs and run() still
// reads the members. After a normal finish the wait returns at once.
WorkerThread::~WorkerThread()
{
    trabalhadoresVivos().remove(this);
    parar = true;
    wait();
}

void WorkerThread::pararTodos()
{
    // All flags go up before the first wait, so the listens wind down side by side. If three
    // workers need one second each to notice, the exit waits about one second, not three.
    const QSet<WorkerThread*> vivos = trabalhadoresVivos();
    for (WorkerThread* t : vivos)
        t->parar = true;
    for (WorkerThread* t : vivos)
        t->wait();
}

void WorkerThread::run()
{
    // Emitted from the worker's own thread, so a receiver living in the GUI thread gets it queued.
    // A failed listen also arrives here as plain text.
    emit resultReady(reconhecerFala(parar, chave, regiao));
}

// ---- recognition ----

QString reconhecerFala()
{
    // A flag that stays false, so this form cannot be stopped early; it blocks its caller until
    // the listen returns.
    static const std::atomic_bool nunca{false};
    QString chave, regiao;
    lerConfiguracaoFala(chave, regiao);
    return reconhecerFala(nunca, chave, regiao);
}

// Uses the key and region exactly as given; the defaults of lerConfiguracaoFala are not applied to
// empty ones.
QString reconhecerFala(const std::atomic_bool& parar, const QString& chave, const QString& regiao)
{
    ConfiguracaoFala configuracao;
    configuracao.chave = chave;
    configuracao.regiao = regiao;
    // The spoken language is fixed, while the messages returned below follow the program's
    // language.
    configuracao.idioma = QStringLiteral("pt-BR");
    const std::unique_ptr<IReconhecedorFala> reconhecedor = criarReconhecedorFala(configuracao);
    const ResultadoFala r = reconhecedor->ouvir(PRAZO_ESCUTA, parar);
    switch (r.tipo) {
    case TipoResultadoFala::Reconhecido:
        escrever(r.texto);
        return r.texto;
    case TipoResultadoFala::SemCorrespondencia:
        escrever(QStringLiteral("NOMATCH: Speech could not be recognized."));
        return textoIdioma(QStringLiteral("Não entendi =("), QStringLiteral("Not understood =("));
    case TipoResultadoFala::Cancelado:
        escrever(QStringLiteral("CANCELED: Reason=%1").arg(int(r.motivo)));
        if (r.motivo == MotivoCancelamento::Erro) {
            escrever(QStringLiteral("CANCELED: ErrorCode= %1").arg(r.codigoErro));
            escrever(QStringLiteral("CANCELED: ErrorDetails=%1").arg(r.detalhesErro));
            escrever(QStringLiteral("CANCELED: Did you update the subscription info?"));
        }
        return textoIdioma(QStringLiteral("Cancelado!"), QStringLiteral("Cancelled!"));
    }
    // Reached only by a value outside the three cases, since each of them returns.
    return r.texto;
}

// ---- focus and writing ----

QWidget* focoDeDitado(QObject* objeto, QEvent* evento)
{
    if (!objeto || !evento || evento->type() != QEvent::FocusIn || !objeto->isWidgetType())
        return nullptr;
    // An exact name match, not inheritance: a QPlainTextEdit or a subclass with its own Q_OBJECT
    // is refused. The isWidgetType test above is what makes the static_cast valid.
    const char* classe = objeto->metaObject()->className();
    if (qstrcmp(classe, "QTextEdit") == 0 || qstrcmp(classe, "QLineEdit") == 0 || qstrcmp(classe, "QComboBox") == 0)
        return static_cast<QWidget*>(objeto);
    return nullptr;
}

void escreverDitado(QWidget* campo, const QString& texto, const CRegiaoPST* regioes, const RegrasDitado& regras)
{
    if (!campo)
        return;
    QString recebido = texto;
    recebido.remove(QLatin1Char('.'));
    const QString nome = campo->objectName();

    if (nome == QLatin1String("txtDialogoFase")) {
        if (auto* edicao = qobject_cast<QTextEdit*>(campo)) {
            const QString antes = edicao->toPlainText();
            // With "Fratura" in the field, dictating "Desvio leve." gives "Fratura desvio leve".
            // Only the added part is lower-cased.
            edicao->setPlainText(antes.isEmpty() ? recebido : antes + QLatin1Char(' ') + recebido.toLower());
        }
    } else if (nome == QLatin1String("txtNome")) {
        if (auto* linha = qobject_cast<QLineEdit*>(campo))
            linha->setText(recebido);
    } else if (nome == QLatin1String("txtPesquisa")) {
        auto* linha = qobject_cast<QLineEdit*>(campo);
        if (linha && regras.pesquisar) {
            // The text goes in first, because the search receives nothing but the field.
            linha->setText(recebido);
            regras.pesquisar(linha);
        }
    } else if (nome == QLatin1String("cmbRegiao")) {
        auto* combo = qobject_cast<QComboBox*>(campo);
        if (!combo)
            return;
        const QString procurado = recebido.toLower();
        // An empty text would match every region; it chooses none.
        if (regioes && !procurado.isEmpty()) {
            for (const CRegiao& r : regioes->lista) {
                // The first match wins: with "Mandíbula direita" listed before "Mandíbula", the
                // text "mandíbula" picks the former.
                if (r.nome.toLower().contains(procurado)) {
                    // Entries are found by the region's abreviado, kept as item data, and not by
                    // the visible text.
                    const int i = combo->findData(r.abreviado, Qt::UserRole, Qt::MatchExactly | Qt::MatchCaseSensitive);
                    if (i >= 0)
                        combo->setCurrentIndex(i);
                    // Stops at the first matching region even if the combo has no entry for it.
                    break;
                }
            }
        }
        // Done after every dictation into this combo, whether or not a region was found.
        if (combo->count() > 0)
            combo->setItemText(0, regras.primeiraEntradaRegiao);
        combo->hidePopup();
    }
}
