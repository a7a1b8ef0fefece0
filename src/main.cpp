// Tavuko: dental cone-beam CT and DICOM volume workstation.
#include <QApplication>
#include <QLabel>
#include <QMainWindow>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setOrganizationName("VUX Software");
    QApplication::setApplicationName("Tavuko");
    QApplication::setApplicationVersion("6.0.3.63");

    QMainWindow window;
    window.setWindowTitle("Tavuko");
    auto* label = new QLabel("Tavuko", &window);
    label->setAlignment(Qt::AlignCenter);
    window.setCentralWidget(label);
    window.resize(1024, 768);
    window.show();
    return app.exec();
}
