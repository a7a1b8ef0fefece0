// FakeProgressObserver: a progress observer (a vtkCommand, as the exam controller's readers
// expect) that records the events it receives and the last progress value.
#pragma once

#include <vtkCommand.h>

#include <vector>

class FakeProgressObserver : public vtkCommand
{
public:
    static FakeProgressObserver* New() { return new FakeProgressObserver; }

    void Execute(vtkObject*, unsigned long evento, void* dados) override
    {
        eventos.push_back(evento);
        if (evento == vtkCommand::ProgressEvent && dados)
            ultimoProgresso = *static_cast<double*>(dados);
    }

    int contar(unsigned long evento) const
    {
        int n = 0;
        for (unsigned long e : eventos)
            n += e == evento ? 1 : 0;
        return n;
    }

    std::vector<unsigned long> eventos;
    double ultimoProgresso = -1.0;
};
