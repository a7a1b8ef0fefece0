#!/usr/bin/env python3
"""Which visible texts the built-in English translation table lacks.

The program shows English by three means: the English half of a form text written
"Portuguese||English", a Portuguese/English pair in code (textoIdioma), and the translation
table, looked up by key (the window's object name, a dot and the control's object name; no
prefix in the main window "VUXQuilm"; "TT" before the control's name for a tool tip; the
tab widget's name, "_" and the page's name for a tab; "msg."/"ltr." keys in code). This tool
lists the texts that reach none of them:

  static   .ui files, the main window's action and menu tables (DefinicoesForm.cpp) and
           the "msg."/"ltr." keys used in code, whose key the table lacks;
  run      (with --build DIR) the main and start windows as the program builds them, under
           "en-US" (Portuguese texts) and "pt-br" (English texts), through the test
           IdiomaJanelas of test_patients, which writes every visible text.

  tools/textos_traducao.py [--build build] [--xml] [--todos]
  tools/textos_traducao.py --acrescentar novos.tsv     (key<TAB>Portuguese<TAB>English lines)

--xml prints the missing entries as table entries to fill in (Texto and English empty).
--todos also lists texts that do not look Portuguese (names, units, English-only words).
Exit status 1 when something is missing.
"""
import argparse
import os
import re
import subprocess
import sys
import tempfile
import xml.etree.ElementTree as ET
from xml.sax.saxutils import escape

RAIZ = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TABELA = os.path.join(RAIZ, "src", "app", "traducao", "en-US.xml")

# Marks of a Portuguese text: its accented letters and common words of the forms.
PORTUGUES = re.compile(
    r"[ãõçâêôáéíóúà]|\b(de|da|dos|das|do|na|nas|em|para|com|sem|não|nao|sim|abrir|salvar|arquivo|pasta|"
    r"exibir|ferramentas|ajuda|novo|nova|fechar|excluir|limpar|pontos?|medidas?|cortar|cortes?|janela|"
    r"imagens?|pacientes?|carregar|adicionar|inserir|gerar|selecionar|todos|todas|esquerda|direita|editar|"
    r"desfazer|qualidade|filtros?|aplicar|padr[aã]o|rotinas?|gravar|tela|iniciar|parar|sobre|sair|recentes|"
    r"exemplos|cursos?|nome|baixar|mostrar|linhas?|modelos?|fotos?|dados|atualizar|vers[aã]o|relat[oó]rio|"
    r"fatores|cor|brilho|contraste|navegar|setas?|marcar|sagital|planos?|fatiar|angular|pesquisar?|fases?|"
    r"ajuste|implantes?|contorno|espessura|largura|altura|tamanho|cancelar|procurar|importar|exportar|"
    r"enviar|usu[aá]rio|senha|entrar|servidor|aguarde|erro|aviso|selecione|deseja|clique|mensagens|"
    r"girar|giro|eixo|tempo|elementos?|desenhos?|texto|painel|valor|tipo|curvas?|laudo|inicio|modo|"
    r"comprimento|confirmar|finalizar|posicionar|transpar[eê]ncia|amplia[cç][aã]o|suaviza[cç][aã]o|luzes?|"
    r"faixa|propriedades|galeria|lista|avalia[cç][aã]o|fim|planejamento|nenhum|consultar|detalhes)\b",
    re.IGNORECASE)
# Marks of an English text.
INGLES = re.compile(
    r"\b(the|of|and|with|without|open|save|file|files|folder|view|tools|help|new|close|delete|clear|"
    r"points?|measure|window|images?|patients?|load|add|insert|select|all|left|right|edit|undo|filters?|"
    r"apply|default|record|screen|start|stop|about|exit|recent|examples|courses?|name|settings|show|hide|"
    r"lines?|update|version|report|search|cancel|browse|import|export|user|password|server|wait|error|"
    r"warning|please|click|messages?|rotate|text|panel|value|type|curves?|home|details|mode|none)\b",
    re.IGNORECASE)


def ler_tabela(caminho):
    entradas = []
    raiz = ET.parse(caminho).getroot()
    for t in raiz.iter("Traducao"):
        entradas.append({c.tag: (c.text or "") for c in t})
    return entradas


def texto_en(texto):
    return texto.split("||", 1)[1] if "||" in texto else texto


def relevante(texto, todos, padrao=PORTUGUES):
    if "||" in texto or not re.search(r"[A-Za-zÀ-ú]{2}", texto):
        return False
    return todos or bool(padrao.search(texto))


def estaticos(chaves, todos):
    """(key, text, where) of the texts the table lacks, from the sources."""
    faltam = []
    src = os.path.join(RAIZ, "src")
    for pasta, _, arquivos in os.walk(src):
        for nome in sorted(arquivos):
            caminho = os.path.join(pasta, nome)
            rel = os.path.relpath(caminho, RAIZ)
            if nome.endswith(".ui"):
                faltam += textos_ui(caminho, rel, chaves, todos)
            elif nome.endswith(".cpp"):
                with open(caminho, encoding="utf-8", errors="replace") as f:
                    linhas = f.read().split("\n")
                if nome == "DefinicoesForm.cpp":
                    for n, linha in enumerate(linhas, 1):
                        m = re.match(r'\s*\{u8"(\w+)", u8"((?:[^"\\]|\\.)*)"', linha)
                        if m and m.group(1) not in chaves and relevante(m.group(2), todos):
                            faltam.append((m.group(1), m.group(2), "%s:%d" % (rel, n)))
                for n, linha in enumerate(linhas, 1):
                    for chave in re.findall(r'"((?:msg|ltr)\.?[A-Za-z0-9_.]+|\w+\.title)"', linha):
                        if chave in chaves or chave == "ltrPalavraFrase":
                            continue
                        # The whole statement: a Portuguese/English pair in it already
                        # gives the English text.
                        frase = instrucao(linhas, n - 1)
                        if "textoIdioma(" in frase:
                            continue
                        literais = [s for s in re.findall(r'"((?:[^"\\]|\\.)*)"', frase)
                                    if s != chave and re.search(r"[A-Za-z]{2}", s)]
                        faltam.append((chave, literais[0] if literais else "", "%s:%d" % (rel, n)))
    return faltam


def instrucao(linhas, i):
    """The statement around line i (0-based): back to the end of the previous one, on to ';'."""
    inicio = i
    while inicio > 0 and not linhas[inicio - 1].rstrip().endswith((";", "{", "}")) and i - inicio < 8:
        inicio -= 1
    fim = i
    while fim < len(linhas) - 1 and not linhas[fim].rstrip().endswith(";") and fim - i < 8:
        fim += 1
    return "\n".join(linhas[inicio:fim + 1])


def textos_ui(caminho, rel, chaves, todos):
    faltam = []
    try:
        raiz = ET.parse(caminho).getroot()
    except ET.ParseError as e:
        return [("", "unreadable form: %s" % e, rel)]
    janela = raiz.find("widget")
    if janela is None:
        return faltam
    forma = janela.get("name", "")
    prefixo = "" if forma == "VUXQuilm" else forma + "."

    def propriedade(no, nome):
        p = no.find("property[@name='%s']/string" % nome)
        return p.text if p is not None and p.text else ""

    def visitar(no, pai_abas=None):
        nome = no.get("name", "")
        classe = no.get("class", "")
        if no is not janela and nome:
            for prop, chave in (("text", prefixo + nome), ("title", prefixo + nome),
                                ("toolTip", prefixo + "TT" + nome)):
                texto = propriedade(no, prop)
                if texto and chave not in chaves and relevante(texto, todos):
                    faltam.append((chave, texto, rel))
            if pai_abas is not None:
                aba = no.find("attribute[@name='title']/string")
                chave = pai_abas + "_" + nome
                if aba is not None and aba.text and chave not in chaves and relevante(aba.text, todos):
                    faltam.append((chave, aba.text, rel))
        for acao in no.findall("action"):
            texto = propriedade(acao, "text")
            chave = prefixo + acao.get("name", "")
            if texto and chave not in chaves and relevante(texto, todos):
                faltam.append((chave, texto, rel))
        for filho in no.findall("widget"):
            visitar(filho, nome if classe == "QTabWidget" else None)

    visitar(janela)
    return faltam


def chave_de(onde, tipo):
    partes = onde.split("/")
    nome = partes[-1]
    if tipo == "aba" and len(partes) >= 2:
        return partes[-2] + "_" + nome
    if tipo == "dica":
        return "TT" + nome
    return nome


def em_execucao(build, todos, tabela):
    """(key, text, where) found in the running windows. A text the table gives as the
    Portuguese source (under pt) or as the English text (under en) is in its place; the
    language button names both languages on purpose."""
    portugues = {e.get("Portugues", "").strip() for e in tabela}
    ingles = {(e.get("English") or e.get("Texto") or "").strip() for e in tabela}
    programa = os.path.join(build, "tests", "patients", "test_patients")
    if not os.path.exists(programa):
        programa = os.path.join(build, "bin", "test_patients")
    if not os.path.exists(programa):
        sys.exit("test_patients not found under %s: build it first" % build)
    with tempfile.TemporaryDirectory() as pasta:
        saida = os.path.join(pasta, "textos.tsv")
        ambiente = dict(os.environ, TAVUKO_TEXTOS_VISIVEIS=saida)
        comando = [programa, "--gtest_filter=IdiomaJanelas.*"]
        if not os.environ.get("DISPLAY"):
            comando = ["xvfb-run", "-a", "-s", "-screen 0 1920x1080x24"] + comando
        subprocess.run(comando, env=ambiente, stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
        if not os.path.exists(saida):
            sys.exit("the window test wrote no texts")
        faltam = []
        vistos = set()
        with open(saida, encoding="utf-8") as f:
            for linha in f:
                partes = linha.rstrip("\n").split("\t")
                if len(partes) != 4:
                    continue
                idioma, onde, tipo, texto = partes
                texto = texto.replace("\\n", "\n")
                if onde.endswith("btnEnglish") or texto.strip() in (ingles if idioma == "en" else portugues):
                    continue
                padrao = PORTUGUES if idioma == "en" else INGLES
                if not relevante(texto, todos, padrao) or (idioma, onde, tipo) in vistos:
                    continue
                vistos.add((idioma, onde, tipo))
                faltam.append((chave_de(onde, tipo), texto, "%s %s [%s]" % (idioma, onde, tipo)))
        return faltam


def acrescentar(tsv):
    with open(TABELA, encoding="utf-8") as f:
        conteudo = f.read()
    existentes = {e.get("Controle") for e in ler_tabela(TABELA)}
    ids = [int(e.get("Id") or 0) for e in ler_tabela(TABELA)]
    proximo = max(ids + [0]) + 1
    novos = []
    with open(tsv, encoding="utf-8") as f:
        for linha in f:
            partes = linha.rstrip("\n").split("\t")
            if len(partes) != 3 or not partes[0] or partes[0] in existentes:
                continue
            chave, pt, en = (x.replace("\\n", "\n") for x in partes)
            existentes.add(chave)
            novos.append(
                "  <Traducao>\n    <Id>%d</Id>\n    <Controle>%s</Controle>\n    <Texto>%s</Texto>\n"
                "    <Portugues>%s</Portugues>\n    <English>%s</English>\n    <Idioma>en-US</Idioma>\n"
                "  </Traducao>\n" % (proximo, escape(chave), escape(en), escape(pt), escape(en)))
            proximo += 1
    conteudo = conteudo.replace("</ArrayOfTraducao>", "".join(novos) + "</ArrayOfTraducao>")
    with open(TABELA, "w", encoding="utf-8") as f:
        f.write(conteudo)
    print("%d entries added" % len(novos))


def main():
    a = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    a.add_argument("--build", help="build folder: also check the running windows")
    a.add_argument("--xml", action="store_true", help="print table entries to fill in")
    a.add_argument("--todos", action="store_true", help="also texts that do not look Portuguese")
    a.add_argument("--acrescentar", metavar="TSV", help="add key<TAB>pt<TAB>en lines to the table")
    args = a.parse_args()
    if args.acrescentar:
        acrescentar(args.acrescentar)
        return 0
    tabela = ler_tabela(TABELA)
    chaves = {e.get("Controle") for e in tabela}
    faltam = estaticos(chaves, args.todos)
    if args.build:
        faltam += em_execucao(args.build, args.todos, tabela)
    vistos = set()
    for chave, texto, onde in faltam:
        if (chave, onde) in vistos:
            continue
        vistos.add((chave, onde))
        if args.xml:
            print("  <Traducao>\n    <Controle>%s</Controle>\n    <Texto></Texto>\n    <Portugues>%s</Portugues>\n"
                  "    <English></English>\n    <Idioma>en-US</Idioma>\n  </Traducao>  <!-- %s -->"
                  % (escape(chave), escape(texto), escape(onde)))
        else:
            print("%s\t%s\t%s" % (chave, texto.replace("\n", "\\n"), onde))
    print("%d texts missing from %s" % (len(vistos), os.path.relpath(TABELA, RAIZ)), file=sys.stderr)
    return 1 if vistos else 0


if __name__ == "__main__":
    sys.exit(main())
