5 REM language: cs
10 REM Klávesnice: program řekne písmeno a žák stiskne jeho klávesu.
20 REM Řady písmen jdou od prostřední, kde leží prsty, k horní a dolní.
30 DATA "prostřední", "asdfghjkl", "horní", "qwertzuiop", "dolní", "yxcvbnm"
40 RANDOMIZE
50 PRINT "hledáme písmena na klávesnici. stiskni klávesu s písmenem, které uslyšíš."
60 PRINT "správná klávesa cvakne, špatná pípne."
70 spravne = 0: celkem = 0
80 FOR r = 1 TO 3
90 READ nazev$, rada$
100 PRINT nazev$; " řada."
110 FOR k = 1 TO 5
120 p$ = MID$(rada$, INT(RND(1) * LEN(rada$)) + 1, 1)
130 PRINT "stiskni "; UCASE$(p$)
140 k$ = INKEY$: IF k$ = "" THEN 140
150 celkem = celkem + 1
160 IF LCASE$(k$) = p$ THEN CLICK 5: spravne = spravne + 1 ELSE BEEP: PRINT "to bylo "; UCASE$(k$); "."
170 NEXT k
180 NEXT r
190 PRINT "trefil jsi "; spravne; " kláves z "; celkem; "."
200 PRINT "konec cvičení."
