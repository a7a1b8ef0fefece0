/*
 * Asks for an integer in a modal dialog and leaves the answer in the slider, where getValor reads
 * it after exibir returns. The constructor creates the widgets, but they are laid out at the first
 * exibir; disposto records this and tells the destructor whether the dialog already owns them.
 */
#include "CSelecionarDialog2.h"

#include "CParametros.h"

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSlider>
#include <QVBoxLayout>

CSelecionarDialog2::CSelecionarDialog2(QWidget* pai)
{
    dialog = new QDialog(pai);
    slider = new QSlider();
    slider2 = new QSlider();
    titulo = new QString(textoIdioma(QStringLiteral("Abrir o volume levando em consideração 0-3"),
                                     QStringLiteral("Open volume considering 0-3")));
    ajuda = new QString(textoIdioma(QStringLiteral("Onde 0=Mais qualidade e 3=Mais velocidade"),
                                    QStringLiteral("Where 0=More quality and 3=Faster")));
    rotuloValor = new QLabel(*ajuda);
    modoFaixa = 0;
}

CSelecionarDialog2::~CSelecionarDialog2()
{
    // Widgets laid into the dialog go with it; the others are freed here.
    if (!disposto) {
        delete slider;
        delete rotuloValor;
    }
    delete slider2;
    delete dialog;
    delete titulo;
    delete ajuda;
}

void CSelecionarDialog2::setTextos(QString* novoTitulo, QString* novaAjuda)
{
    // Passing back the string already held is allowed: the comparison keeps it from being freed
    // and then used.
    if (novoTitulo != titulo) {
        delete titulo;
        titulo = novoTitulo;
    }
    if (novaAjuda != ajuda) {
        delete ajuda;
        ajuda = novaAjuda;
    }
}

void CSelecionarDialog2::setLimites(int minimo, int maximo)
{
    // setRange pulls the current value into the new range, and setValor is held to it later: with
    // limits 0 to 3, a value of 5 becomes 3.
    slider->setRange(minimo, maximo);
    slider2->setRange(minimo, maximo);
}

void CSelecionarDialog2::setValor(int valor) { slider->setValue(valor); }

int CSelecionarDialog2::getValor() const { return slider->value(); }

void CSelecionarDialog2::mudou(int valor) { rotuloValor->setText(QString::number(valor)); }

int CSelecionarDialog2::exibir()
{
    if (!disposto) {
        disposto = true;
        auto* layout = new QVBoxLayout(dialog);
        // Texts are copied into the labels just this once, so setTextos has no visible effect
        // after the first exibir.
        auto* rotuloTitulo = new QLabel(titulo ? *titulo : QString());
        rotuloValor->setText(ajuda ? *ajuda : QString());
        auto* ok = new QPushButton(QStringLiteral("Ok"));
        ok->setDefault(true);
        // close() ends the dialog as rejected, so exec gives 0 for Ok as well as for the window's
        // close button.
        connect(ok, SIGNAL(pressed()), dialog, SLOT(close()));
        slider->setOrientation(Qt::Horizontal);
        slider2->setOrientation(Qt::Horizontal);
        connect(slider, &QSlider::valueChanged, this, &CSelecionarDialog2::mudou);
        connect(slider2, &QSlider::valueChanged, this, &CSelecionarDialog2::mudou);
        layout->addWidget(rotuloTitulo);
        layout->addWidget(slider);
        layout->addWidget(rotuloValor);
        layout->addWidget(ok);
    }
    return dialog->exec();
}
