// CSelecionarDialog2: a small modal dialog that asks for one integer on a horizontal
// slider. Its default texts ask for the quality at which a volume opens (the study opening
// shows it when the setting "MostraCompactar" is "S"); other callers give texts of their
// own. Use: construct, optionally setTextos, setLimites, optionally setValor, exibir,
// getValor. The value label shows the help text until the slider first moves.
#pragma once

#include <QObject>

class QDialog;
class QLabel;
class QSlider;
class QString;
class QWidget;

class CSelecionarDialog2 : public QObject
{
    Q_OBJECT
public:
    explicit CSelecionarDialog2(QWidget* pai);
    ~CSelecionarDialog2() override;

    // The object keeps the given texts (and frees them).
    void setTextos(QString* titulo, QString* ajuda);
    void setLimites(int minimo, int maximo);
    void setValor(int valor);
    int getValor() const;
    // Lays the dialog out and runs it modally; the dialog's result.
    int exibir();

    QDialog* dialog = nullptr;
    QSlider* slider = nullptr;
    QSlider* slider2 = nullptr;   // same range, not placed in the dialog
    QString* titulo = nullptr;
    QString* ajuda = nullptr;
    QLabel* rotuloValor = nullptr;
    qint32 modoFaixa = 0;

public slots:
    void mudou(int valor);

private:
    bool disposto = false;
};
