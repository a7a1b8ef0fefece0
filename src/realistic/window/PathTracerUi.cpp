#include "PathTracerUi.h"
#include "ArquivoGravacao.h"

#include "IconesTavuko.h"
#include "Perguntador.h"
#include "QLogger.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QImage>

QIcon GetIcon(const QString& Name)
{
    // A picture of the application's "Icons" folder when one is installed there; otherwise
    // the program's own icon for that meaning.
    const QString arquivo = QCoreApplication::applicationDirPath() + "/Icons/" + Name + ".png";
    if (QFileInfo::exists(arquivo))
        return QIcon(arquivo);
    return iconeTavuko(Name);
}

QString GetOpenFilePath(const QString& Caption, const QString& Filter, const QString&)
{
    return Perguntador::atual()->arquivoAbrir(nullptr, Caption, QString(), Filter);
}

QString GetSaveFilePath(const QString& Caption, const QString& Filter, const QString&)
{
    return Perguntador::atual()->arquivoSalvar(nullptr, Caption, QString(), Filter);
}

bool SaveImage(const unsigned char* Pixels, int Width, int Height, QString Path)
{
    if (!Pixels || Width <= 0 || Height <= 0) {
        Log("Can't save image, buffer is empty", 2);
        return false;
    }
    if (Path.isEmpty())
        Path = GetSaveFilePath("Save Image", "PNG Files (*.png)", "image-export");
    if (Path.isEmpty()) {
        Log("Can't save image, file path is empty", 2);
        return false;
    }
    QImage image(Pixels, Width, Height, Width * 3, QImage::Format_RGB888);
    image.setDotsPerMeterX(15118);
    image.setDotsPerMeterY(15118);
    // Through the one file writer: an earlier picture stays whole when this one fails.
    ArquivoGravacao file(Path);
    const QString format = QFileInfo(Path).suffix().isEmpty() ? QStringLiteral("PNG") : QFileInfo(Path).suffix();
    if (!file.open(QIODevice::WriteOnly) || !image.save(&file, format.toLatin1().constData()) || !file.commit()) {
        Log("Unable to save image", 0);   // the writer's log names the cause
        return false;
    }
    Log(Path + " saved", "image-export");
    return true;
}
