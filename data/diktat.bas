5 REM language: cs
10 REM Diktát: program řekne slovo, žák ho napíše a program vyjmenuje chybná písmena.
20 REM Slova jsou v řádcích DATA; učitel je může vyměnit za svá.
30 DATA "kočka", "myš", "pes", "ryba", "žába", "šnek", "dědeček", "ořech"
40 pocet = 8
50 DIM slova$(pocet)
60 FOR i = 1 TO pocet: READ slova$(i): NEXT i
70 PRINT "diktát. napiš slovo, které uslyšíš, a potvrď ho klávesou Enter."
80 PRINT "velká a malá písmena se nepočítají."
90 spravne = 0
100 FOR i = 1 TO pocet
110 w$ = slova$(i)
120 PRINT "slovo číslo "; i; ": "; w$
130 REM Slovo smí zaznít, ale nesmí zůstat na obrazovce.
140 CLS
150 INPUT o$
160 o$ = LCASE$(o$)
170 IF o$ = w$ THEN PRINT "správně.": spravne = spravne + 1: GOTO 260
180 PRINT "špatně. píše se "; w$; "."
190 FOR j = 1 TO LEN(w$)
200 IF MID$(o$, j, 1) = MID$(w$, j, 1) THEN 230
210 IF j > LEN(o$) THEN PRINT "písmeno číslo "; j; " chybí, má být "; MID$(w$, j, 1); "." ELSE PRINT "písmeno číslo "; j; ": napsal jsi "; MID$(o$, j, 1); ", má být "; MID$(w$, j, 1); "."
230 NEXT j
240 IF LEN(o$) > LEN(w$) THEN PRINT "na konci přebývá "; RIGHT$(o$, LEN(o$) - LEN(w$)); "."
250 BEEP
260 NEXT i
270 PRINT "napsal jsi správně "; spravne; " slov z "; pocet; "."
280 PRINT "konec diktátu."
