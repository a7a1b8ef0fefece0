/*
 * Asks a question with a list of buttons and a tick box, and returns the index of the chosen
 * button. The current Perguntador decides the path: one that also implements IPerguntaComMarcacao
 * gets the whole question, any other subclass gets it without the tick box, and the plain base
 * class leads to the message box built here.
 */
#include "IPerguntaComMarcacao.h"

#include "Perguntador.h"

#include <QCheckBox>
#include <QList>
#include <QPushButton>
#include <typeinfo>

int perguntarComMarcacao(const QString& texto, const QStringList& botoes, const QString& marcacao,
                         const QString& dica, bool* marcada, bool papeisAcao)
{
    Perguntador* perguntador = Perguntador::atual();
    if (auto* extensao = dynamic_cast<IPerguntaComMarcacao*>(perguntador))
        return extensao->escolhaComMarcacao(QMessageBox::Question, nullptr, QString(), texto, botoes, marcacao,
                                            dica, marcada);
    // The exact type is compared because dynamic_cast would also accept subclasses. On this path
    // *marcada keeps the caller's value.
    if (typeid(*perguntador) != typeid(Perguntador))
        return perguntador->escolha(QMessageBox::Question, nullptr, QString(), texto, botoes, 0);

    QMessageBox caixa;
    caixa.setText(texto);
    const QMessageBox::ButtonRole papeis[] = {QMessageBox::YesRole, QMessageBox::NoRole, QMessageBox::ActionRole};
    QList<QAbstractButton*> criados;
    // Without papeisAcao the first button is Yes, the second No and any further one Action.
    for (int i = 0; i < botoes.size(); ++i)
        criados << caixa.addButton(botoes[i], papeisAcao ? QMessageBox::ActionRole : papeis[qMin(i, 2)]);
    auto* caixaMarcacao = new QCheckBox(marcacao);
    caixaMarcacao->setChecked(*marcada);
    caixaMarcacao->setToolTip(dica);
    caixa.setCheckBox(caixaMarcacao);
    caixa.exec();
    *marcada = caixaMarcacao->isChecked();
    // Gives -1 when no button of the list was the one clicked.
    return criados.indexOf(caixa.clickedButton());
}
