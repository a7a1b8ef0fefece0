// Perguntador: the one way code asks the user something in the middle of its work
// (message boxes, text/number/item input, file, folder and colour choosers).
//
// The base class shows the ordinary Qt dialogs. Tests and headless runs install a
// subclass that answers from a script (Perguntador::instalar); everything that asks a
// question goes through Perguntador::atual(), never through QMessageBox/QInputDialog/
// QFileDialog/QColorDialog directly.
#pragma once

#include <QColor>
#include <QMessageBox>
#include <QString>
#include <QStringList>

#include <functional>

class QWidget;

class Perguntador
{
public:
    virtual ~Perguntador();

    // The installed asker, else the one that shows Qt dialogs. Never null.
    static Perguntador* atual();
    // Installs an asker (not owned); null goes back to the Qt dialogs.
    static void instalar(Perguntador* perguntador);

    // A modal message box; returns the button pressed (NoButton when closed otherwise).
    virtual QMessageBox::StandardButton mensagem(QMessageBox::Icon icone, QWidget* pai,
                                                 const QString& titulo, const QString& texto,
                                                 QMessageBox::StandardButtons botoes = QMessageBox::Ok,
                                                 QMessageBox::StandardButton padrao = QMessageBox::NoButton);

    // A message box with buttons of its own texts; returns the index of the button
    // pressed in `botoes`, or -1 when the box was closed without one.
    virtual int escolha(QMessageBox::Icon icone, QWidget* pai, const QString& titulo,
                        const QString& texto, const QStringList& botoes, int padrao = 0);

    virtual QString texto(QWidget* pai, const QString& titulo, const QString& rotulo,
                          const QString& inicial, bool* ok = nullptr);
    virtual int inteiro(QWidget* pai, const QString& titulo, const QString& rotulo, int valor,
                        int minimo, int maximo, int passo = 1, bool* ok = nullptr);
    virtual double real(QWidget* pai, const QString& titulo, const QString& rotulo, double valor,
                        double minimo, double maximo, int casas = 1, bool* ok = nullptr);
    virtual QString item(QWidget* pai, const QString& titulo, const QString& rotulo,
                         const QStringList& itens, int atual = 0, bool editavel = false,
                         bool* ok = nullptr);

    virtual QString arquivoAbrir(QWidget* pai, const QString& titulo, const QString& pasta,
                                 const QString& filtro);
    virtual QStringList arquivosAbrir(QWidget* pai, const QString& titulo, const QString& pasta,
                                      const QString& filtro);
    virtual QString arquivoSalvar(QWidget* pai, const QString& titulo, const QString& pasta,
                                  const QString& filtro);
    virtual QString pasta(QWidget* pai, const QString& titulo, const QString& pastaInicial);
    // An invalid colour when the user cancels.
    virtual QColor cor(QWidget* pai, const QColor& inicial, const QString& titulo);

    // A modal box that says `texto` with a busy bar and a Cancel button, while `pronto` (asked
    // at once and then every `intervaloMs` on the GUI thread; it must not block) returns
    // false: the program's windows go on drawing meanwhile. True once `pronto` returned
    // true, false when the user cancelled.
    virtual bool esperar(QWidget* pai, const QString& titulo, const QString& texto,
                         const std::function<bool()>& pronto, int intervaloMs = 200);

    // Shortcuts over mensagem().
    QMessageBox::StandardButton aviso(QWidget* pai, const QString& titulo, const QString& texto,
                                      QMessageBox::StandardButtons botoes = QMessageBox::Ok);
    QMessageBox::StandardButton informacao(QWidget* pai, const QString& titulo, const QString& texto,
                                           QMessageBox::StandardButtons botoes = QMessageBox::Ok);
    QMessageBox::StandardButton critico(QWidget* pai, const QString& titulo, const QString& texto,
                                        QMessageBox::StandardButtons botoes = QMessageBox::Ok);
    QMessageBox::StandardButton pergunta(QWidget* pai, const QString& titulo, const QString& texto,
                                         QMessageBox::StandardButtons botoes = QMessageBox::Yes | QMessageBox::No,
                                         QMessageBox::StandardButton padrao = QMessageBox::NoButton);
};
