#!/usr/bin/env python3
"""Checks that the names docs/architecture.md cites in backticks still exist.

A backticked span that reads like code (a class, function, member or variable, also
qualified "A::b", called "f(x)", reached "a->b()" or with a placeholder "T<X>") must name
identifiers found in the code under src/ (comments left out, so that a name only a comment
still mentions counts as gone); test names may also be those of the tests. A span that
names a file or folder ("Http.cpp", "src/exam/AtoresCurva.cpp", "src/app/FuncoesJanela",
a layer "mainwindow/shell" under src/) must name one in the repository, or a program name the code starts ("TavuReport.exe").
The few spans that are neither (environment values, command-line options) are listed in
NAO_CODIGO. Exit status 1 lists every name that is gone.

Usage: check_names.py SOURCE_ROOT
"""
import os
import re
import sys

# Backticked texts of the document that name nothing in the code or the repository.
NAO_CODIGO = {
    "/",                                   # the path separator
    "$XDG_DATA_HOME/tavuko",               # the default base folder
    "<application folder>/TavuReport.exe", # where the report program lies
    "--acrescentar",                       # options of tools/textos_traducao.py
    "--build",
}

IDENTIFICADOR = re.compile(r"[A-Za-z_][A-Za-z0-9_]*")


def sem_comentarios(texto):
    texto = re.sub(r"/\*.*?\*/", " ", texto, flags=re.S)
    return re.sub(r"//[^\n]*", " ", texto)


def palavras_de(pasta, so_codigo):
    """Identifiers of the files under `pasta` (comments of C++ files left out) and their text."""
    palavras = set()
    textos = []
    for dp, _, fn in os.walk(pasta):
        for f in fn:
            caminho = os.path.join(dp, f)
            if so_codigo and not f.endswith((".h", ".hpp", ".cpp", ".cc", ".ui", ".qrc", ".txt", ".py", ".xml")):
                continue
            try:
                texto = open(caminho, encoding="utf-8", errors="replace").read()
            except OSError:
                continue
            if f.endswith((".h", ".hpp", ".cpp", ".cc")):
                texto = sem_comentarios(texto)
            palavras.update(IDENTIFICADOR.findall(texto))
            textos.append(texto)
    return palavras, "\n".join(textos)


def nomes_de_teste(pasta):
    """The test names the tests define: ctest names and GoogleTest suites."""
    nomes = set()
    for dp, _, fn in os.walk(pasta):
        for f in fn:
            if not f.endswith((".cpp", ".txt")):
                continue
            texto = open(os.path.join(dp, f), encoding="utf-8", errors="replace").read()
            nomes.update(re.findall(r"add_test\(\s*NAME\s+([A-Za-z_][\w.]*)", texto))
            nomes.update(re.findall(r"\bTEST(?:_F|_P)?\(\s*(\w+)\s*,", texto))
    return {n.split(".")[0] for n in nomes} | nomes


def arquivos_do_repositorio(raiz):
    """Relative paths and base names of the repository's files and folders (build folders left out)."""
    caminhos, bases = set(), set()
    for dp, dn, fn in os.walk(raiz):
        dn[:] = [d for d in dn if not d.startswith((".", "build"))]
        rel = os.path.relpath(dp, raiz).replace(os.sep, "/")
        for n in dn + fn:
            r = n if rel == "." else rel + "/" + n
            caminhos.add(r)
            bases.add(n)
    return caminhos, bases


def main():
    raiz = sys.argv[1] if len(sys.argv) > 1 else os.path.join(os.path.dirname(__file__), "..", "..")
    doc = os.path.join(raiz, "docs", "architecture.md")
    citados = sorted(set(re.findall(r"`([^`\n]+)`", open(doc, encoding="utf-8").read())))
    codigo, texto_codigo = palavras_de(os.path.join(raiz, "src"), True)
    testes = nomes_de_teste(os.path.join(raiz, "tests"))
    caminhos, bases = arquivos_do_repositorio(raiz)

    sumidos = []
    for nome in citados:
        if nome in NAO_CODIGO:
            continue
        if nome.startswith("$"):
            # An environment variable the program reads.
            if nome[1:] not in codigo:
                sumidos.append(f"`{nome}`: the code reads no such variable")
            continue
        if re.search(r"\.(cpp|h|hpp|ui|qrc|py|md|xml|json|exe|txt|sh|cmake)$", nome) or "/" in nome:
            # A file or folder: the repository holds it (a stem names a header/source pair),
            # or the code names the program.
            limpo = nome.rstrip("/")
            achado = (limpo in caminhos or limpo in bases or f"src/{limpo}" in caminhos
                      or f"{limpo}.h" in caminhos or f"{limpo}.cpp" in caminhos
                      or f'"{limpo}"' in texto_codigo or f"/{limpo}\"" in texto_codigo)
            if not achado:
                sumidos.append(f"`{nome}`: no such file or folder")
            continue
        # Code: every identifier outside argument lists and placeholders.
        forma = re.sub(r"\([^)]*\)", "", nome)
        prefixo = None
        m = re.match(r"^(\w+)<[^>]+>$", forma)
        if m and m.group(1).endswith("_"):
            prefixo = m.group(1)   # "tavuko_<folder>": names that begin so
        forma = re.sub(r"<[^>]*>", "", forma)
        partes = [p for p in re.split(r"::|->|\.", forma.lstrip("~")) if p]
        if not partes or not all(IDENTIFICADOR.fullmatch(p.lstrip("~")) for p in partes):
            sumidos.append(f"`{nome}`: neither code nor a file; name it in NAO_CODIGO if it is neither")
            continue
        for p in partes:
            p = p.lstrip("~")
            if prefixo and p == prefixo:
                if not any(w.startswith(prefixo) and len(w) > len(prefixo) for w in codigo):
                    sumidos.append(f"`{nome}`: no name of the code begins with '{prefixo}'")
            elif p not in codigo and p not in testes:
                sumidos.append(f"`{nome}`: '{p}' is not in the code")

    for s in sumidos:
        print(f"docs/architecture.md cites {s}")
    if sumidos:
        print(f"{len(sumidos)} name(s) of docs/architecture.md no longer exist")
        return 1
    print(f"{len(citados)} names cited by docs/architecture.md: every one exists")
    return 0


if __name__ == "__main__":
    sys.exit(main())
