// The main window's own keys and the event filter over its watched text fields.
#include "ComandosTeclas.h"

#include "CBuildPST.h"
#include "CDescricaoPST.h"
#include "CPontosPST.h"
#include "CRegiaoPST.h"
#include "CRelatorios.h"
#include "CRelatoriosPST.h"
#include "ILaudoDinamico.h"
#include "Perguntador.h"
#include "Ui_VUXQuilm.h"
#include "VUXQuilm.h"

#include <QAction>
#include <QComboBox>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QTableWidget>
#include <QTextCursor>
#include <QTextEdit>

// Turns keys and typed text into actions of the main window. The free functions work on plain
// strings and lists: one cuts out the word before the cursor, others look up and insert its
// expansion, and one searches a list of names by row. The event filter feeds them from the watched
// fields, gathering a grid's names into a list whose positions serve as row numbers. The key
// handler stands apart and acts on function keys pressed with Alt.
QString palavraAntesDoCursor(const QString& texto, int posicao)
{
    // Clamped so that every index read in the loop exists; a negative position gives an empty
    // word.
    posicao = qBound(0, posicao, texto.size());
    int inicio = posicao;
    while (inicio > 0) {
        const QChar c = texto.at(inicio - 1);
        // The 20 is decimal, so tab and line break end a word. In "ver LSD" with the cursor at 7
        // the scan stops at the blank in index 3, inicio is 4 and the result is "LSD"; with the
        // cursor at 4 the word is empty.
        if (c == QLatin1Char(' ') || c == QLatin1Char('.') || c == QLatin1Char(',') || c.unicode() <= 20)
            break;
        --inicio;
    }
    return texto.mid(inicio, posicao - inicio);
}

QString expansaoAbreviacao(const QString& palavra, const CDescricaoPST& descricoes, const CRegiaoPST& regioes)
{
    QString substituto = descricoes.buscar(palavra).texto;
    // A description text of one character counts as not found and is overwritten by the region's
    // name, even when that name is empty.
    if (substituto.size() <= 1)
        substituto = regioes.buscar(palavra).nome;
    return substituto;
}

bool expandirAbreviacao(QTextEdit* campo, const CDescricaoPST& descricoes, const CRegiaoPST& regioes)
{
    if (!campo)
        return false;
    // textCursor() returns a copy: edits through it change the document, but the field's own
    // cursor moves only with setTextCursor below.
    QTextCursor cursor = campo->textCursor();
    const QString palavra = palavraAntesDoCursor(campo->toPlainText(), cursor.position());
    if (palavra.isEmpty())
        return false;
    const QString substituto = expansaoAbreviacao(palavra, descricoes, regioes);
    if (substituto.isEmpty())
        return false;
    // With a selection still active, the first deletePreviousChar would remove the whole selection
    // instead of one character, and the count below would then eat text before the word.
    cursor.clearSelection();
    for (int i = 0; i < palavra.size(); ++i)
        cursor.deletePreviousChar();
    cursor.insertText(substituto);
    campo->setTextCursor(cursor);
    return true;
}

int linhaBuscaGrade(const QStringList& nomes, int inicio, const QString& texto)
{
    if (inicio < 0 || inicio >= nomes.size())
        inicio = 0;
    // The first pass runs from inicio to the end, the second over the whole list. With five names,
    // start 3 and a match only in row 1, rows 3, 4, 0 and 1 are tested. The start row itself is
    // tested first, so the selection stays put while the longer text still matches it.
    for (int passo = 0; passo < 2; ++passo) {
        for (int i = passo == 0 ? inicio : 0; i < nomes.size(); ++i)
            if (nomes[i].contains(texto, Qt::CaseInsensitive))
                return i;
    }
    return -1;
}

namespace {

// The text of a watched search box.
QString textoCampo(QObject* obj)
{
    if (auto* linha = qobject_cast<QLineEdit*>(obj))
        return linha->text();
    if (auto* edicao = qobject_cast<QTextEdit*>(obj))
        return edicao->toPlainText();
    if (auto* combo = qobject_cast<QComboBox*>(obj))
        return combo->currentText();
    return QString();
}

// A record name of fixed length: the text up to its first NUL.
QString nomeRegistro(const QString& nome)
{
    // Cutting here keeps characters after the NUL from matching a search.
    const int fim = nome.indexOf(QChar(0));
    return fim < 0 ? nome : nome.left(fim);
}

// Selects in `grade` the row that the search finds among `nomes`, starting at its current row.
void buscarNaGrade(QTableView* grade, const QStringList& nomes, const QString& texto)
{
    const int atual = grade->currentIndex().isValid() ? grade->currentIndex().row() : 0;
    const int linha = linhaBuscaGrade(nomes, atual, texto);
    // Without a match the present selection is left as it is.
    if (linha >= 0)
        grade->selectRow(linha);
}

}

void VUXQuilm::keyPressEvent(QKeyEvent* evento)
{
    // Only with Alt alone; the base class's handler is never called.
    if (evento->modifiers() != Qt::AltModifier)
        return;
    switch (evento->key()) {
    case Qt::Key_F3: {
        bool ok = false;
        const QString texto = Perguntador::atual()->texto(this, QStringLiteral("Pesquisar"),
                                                          QStringLiteral("Pesquisar :"), QString(), &ok);
        // The dynamic report panel searches its own items.
        if (ok && !texto.isEmpty() && laudo)
            laudo->procurarItem(texto);
        break;
    }
    case Qt::Key_F9:
        teclaVTK(Qt::Key_F9, 0);
        break;
    case Qt::Key_F10:
        // The enabled state of actionIniciar is the switch between start and stop. trigger() has
        // to come before setEnabled(false), because a disabled action ignores it.
        if (ui->actionIniciar->isEnabled()) {
            ui->actionIniciar->trigger();
            ui->actionIniciar->setEnabled(false);
            ui->actionPararTela->setEnabled(true);
        } else {
            ui->actionPararTela->trigger();
            ui->actionIniciar->setEnabled(true);
            ui->actionPararTela->setEnabled(false);
        }
        break;
    default:
        break;
    }
}

bool VUXQuilm::eventFilter(QObject* obj, QEvent* evento)
{
    const QEvent::Type tipo = evento->type();
    if (tipo == QEvent::FocusIn) {
        // The exact class name is compared, so a subclass with its own meta-object is not
        // remembered in campoTexto. Losing focus does not clear the field here.
        const QByteArray classe = obj->metaObject()->className();
        if (classe == "QTextEdit" || classe == "QLineEdit" || classe == "QComboBox")
            campoTexto = qobject_cast<QWidget*>(obj);
    }
    if (obj == ui->txtComentarios && tipo == QEvent::FocusOut) {
        // Returning true after saving ends the handling here, so the focus-out event does not
        // reach the comment field itself.
        salvaComentario();
        return true;
    }
    // Key release is used because the field already holds the new character by then; at key press
    // the filter runs before the field changes.
    if (obj->objectName() == QLatin1String("txtLine") && tipo == QEvent::KeyRelease && grdDescricao)
        build->getDescricoes()->preencherTabela(grdDescricao, textoCampo(obj));
    // The type test comes first, as it makes the cast to QKeyEvent valid. A watched object that is
    // not a QTextEdit becomes null, which expandirAbreviacao accepts.
    if (obj->objectName() == QLatin1String("txtDialogoFase") && tipo == QEvent::KeyPress
        && static_cast<QKeyEvent*>(evento)->key() == Qt::Key_F3)
        expandirAbreviacao(qobject_cast<QTextEdit*>(obj), *build->getDescricoes(), *build->getRegioes());

    if (obj == ui->txtPesquisarPonto && tipo == QEvent::KeyRelease) {
        CPontosPST* grade = build->getGradePontos();
        // One name is added for each row, so a position in the list is also a row of the grid;
        // skipping a row would shift the selection. Without a model the list stays empty and
        // nothing is selected.
        QStringList nomes;
        for (int i = 0; grade && i < grade->rowCount(); ++i)
            nomes << nomeRegistro(grade->data(grade->index(i, 1)).toString());
        buscarNaGrade(ui->grdPontos, nomes, textoCampo(obj));
    } else if (obj == ui->txtPesquisaAvaliacao && tipo == QEvent::KeyRelease) {
        const CRelatoriosPST relatorios;
        QStringList nomes;
        // The position in registros is used as the row to select, so the grid must show the
        // records in this same order. Reading from constData() ends each name at its first NUL.
        for (const CRelatorios* r : relatorios.registros)
            nomes << QString::fromLatin1(r->nome.constData());
        buscarNaGrade(ui->grdAvaliacao, nomes, textoCampo(obj));
    } else if (tipo == QEvent::Gesture) {
        return gestureEvent(evento);
    }
    return false;
}
