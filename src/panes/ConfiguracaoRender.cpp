#include "ConfiguracaoRender.h"

#include <vtkCallbackCommand.h>
#include <vtkNew.h>
#include <vtkOpenGLRenderWindow.h>

#include <QByteArray>
#include <QElapsedTimer>
#include <QString>

#include <cstdio>

void configurarJanelasRender()
{
    vtkOpenGLRenderWindow::SetGlobalMaximumNumberOfMultiSamples(0);
}

void registrarQuadrosRender(vtkRenderWindow* janela, const QString& nome)
{
    if (!janela || !qEnvironmentVariableIsSet("TAVUKO_REGISTRO_RENDER"))
        return;
    vtkNew<vtkCallbackCommand> registro;
    registro->SetClientData(new QByteArray(nome.toUtf8()));
    registro->SetClientDataDeleteCallback([](void* dados) { delete static_cast<QByteArray*>(dados); });
    registro->SetCallback([](vtkObject* objeto, unsigned long, void* dados, void*) {
        const int* tamanho = static_cast<vtkRenderWindow*>(objeto)->GetSize();
        QElapsedTimer relogio;   // CLOCK_MONOTONIC, as the benchmark reads it
        relogio.start();
        std::fprintf(stderr, "render %s %dx%d %lld\n", static_cast<QByteArray*>(dados)->constData(), tamanho[0],
                     tamanho[1], static_cast<long long>(relogio.msecsSinceReference()));
    });
    janela->AddObserver(vtkCommand::EndEvent, registro);
}
