// Small input widgets the path-tracer panels share: a colour button and its frame, a slider
// with a floating-point value, a compact double spin box and the name-input dialog.
//
// Slider-and-spinner rows: label, QDoubleSlider and QDoubleSpinner in one grid row with the
// same range; slider -> spinner, spinner -> slider and slider -> the panel's setter. A panel
// shows a model value with the slider's setValue(v, true) and the spinner's SetValue(v, true),
// so showing never writes back (PairSliderSpinner makes the three connections).
#pragma once

#include <QColor>
#include <QDoubleSpinBox>
#include <QFrame>
#include <QGridLayout>
#include <QInputDialog>
#include <QPushButton>
#include <QSlider>

class QColorPushButton : public QPushButton
{
    Q_OBJECT
public:
    explicit QColorPushButton(QWidget* pParent = nullptr);
    QSize sizeHint() const override { return QSize(20, 20); }
    void SetColor(const QColor& Color, bool BlockSignals = false);
    QColor GetColor() const { return m_Color; }

signals:
    void currentColorChanged(const QColor& Color);

public slots:
    void OnCurrentColorChanged(const QColor& Color);

protected:
    void mousePressEvent(QMouseEvent* pEvent) override;
    void paintEvent(QPaintEvent* pEvent) override;

private:
    int m_Margin = 5;
    int m_Radius = 4;
    QColor m_Color = Qt::gray;
};

class QColorSelector : public QFrame
{
    Q_OBJECT
public:
    explicit QColorSelector(QWidget* pParent = nullptr);
    void SetColor(const QColor& Color, bool BlockSignals = false);
    QColorPushButton& Button() { return m_Button; }

signals:
    void currentColorChanged(const QColor& Color);

public slots:
    void OnCurrentColorChanged(const QColor& Color);

private:
    QGridLayout m_Layout;
    QColorPushButton m_Button;
};

// The integer position is the value times 10000, truncated toward zero.
class QDoubleSlider : public QSlider
{
    Q_OBJECT
public:
    explicit QDoubleSlider(QWidget* pParent = nullptr);
    void setRange(double Min, double Max);
    void setMinimum(double Min);
    void setMaximum(double Max);
    double value() const;

signals:
    void valueChanged(double Value);
    void rangeChanged(double Min, double Max);

public slots:
    void setValue(int value);
    void setValue(double Value, bool BlockSignals = false);

private:
    double m_Multiplier = 10000.0;
};

class QDoubleSpinner : public QDoubleSpinBox
{
    Q_OBJECT
public:
    explicit QDoubleSpinner(QWidget* pParent = nullptr) : QDoubleSpinBox(pParent) {}
    QSize sizeHint() const override { return QSize(90, 20); }
    void SetValue(double Value, bool BlockSignals = false);
};

class QInputDialogEx : public QInputDialog
{
    Q_OBJECT
public:
    explicit QInputDialogEx(QWidget* pParent = nullptr, Qt::WindowFlags Flags = Qt::WindowFlags());
    QSize sizeHint() const override { return QSize(350, 60); }
};

// The three connections of a slider-and-spinner row; the slider also drives `setter`.
template <class Receiver, class Setter>
void PairSliderSpinner(QDoubleSlider& Slider, QDoubleSpinner& Spinner, Receiver* pReceiver, Setter setter)
{
    QObject::connect(&Slider, QOverload<double>::of(&QDoubleSlider::valueChanged), &Spinner,
                     [&Spinner](double v) { Spinner.setValue(v); });
    QObject::connect(&Spinner, QOverload<double>::of(&QDoubleSpinBox::valueChanged), &Slider,
                     [&Slider](double v) { Slider.setValue(v); });
    QObject::connect(&Slider, QOverload<double>::of(&QDoubleSlider::valueChanged), pReceiver, setter);
}

// Shows a model value on a slider-and-spinner row without writing it back.
inline void ShowOnRow(QDoubleSlider& Slider, QDoubleSpinner& Spinner, double Value)
{
    Slider.setValue(Value, true);
    Spinner.SetValue(Value, true);
}
