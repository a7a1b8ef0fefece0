#!/usr/bin/env python3
"""Start-up benchmark: time from process start to the main window shown, no study.

Runs the program several times with a fresh private base folder; the program writes the
monotonic clock's reading (ms) once its main window is on screen and ends
(TAVUKO_TEMPO_INICIO). The same clock is read here just before the process is started.
Prints every run and the median. Needs an X server (run under xvfb-run).

Usage: inicio_janela.py [path/to/tavuko] [runs]
"""
import os
import statistics
import subprocess
import sys
import tempfile
import time

programa = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "../../build/src/tavuko")
execucoes = int(sys.argv[2]) if len(sys.argv) > 2 else 7

tempos = []
for i in range(execucoes):
    with tempfile.TemporaryDirectory() as base:
        arquivo = os.path.join(base, "tempo.txt")
        ambiente = dict(os.environ, TAVUKO_BASE=base, TAVUKO_TEMPO_INICIO=arquivo)
        inicio = time.monotonic() * 1000.0
        subprocess.run([programa], env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL,
                       check=True, timeout=120)
        with open(arquivo) as f:
            mostrado = float(f.read().strip())
        tempos.append(mostrado - inicio)
        print(f"run {i + 1}: {tempos[-1]:.0f} ms")
print(f"median start to main window shown: {statistics.median(tempos):.0f} ms over {execucoes} runs (target < 1000 ms)")
