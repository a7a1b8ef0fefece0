// FakeServicosExame: the exam model's surface services for tests. Reports a fixed study
// folder and writes a small marker file where the surface would go, recording each call.
#pragma once

#include "IServicosExame.h"

#include <QFile>
#include <QString>
#include <QStringList>

class FakeServicosExame : public IServicosExame
{
public:
    QString pasta;
    QStringList exportados;   // "path@iso"

    QString pastaEstudo(CControleExame*) override { return pasta; }
    void exportarSuperficie(CControleExame*, const QString& caminho, float iso) override
    {
        exportados << caminho + "@" + QString::number(iso);
        QFile f(caminho);
        if (f.open(QIODevice::WriteOnly))
            f.write("surface\n");
    }
};
