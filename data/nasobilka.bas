5 REM language: cs
10 REM Násobilka: žák si vybere řadu, odpoví na deset příkladů a dostane známku.
20 REM Program měří, jak dlouho mu každá odpověď trvala.
30 RANDOMIZE
40 PRINT "procvičíme malou násobilku."
50 PRINT "kterou řadu chceš procvičovat? napiš číslo od 2 do 10."
60 INPUT rada
70 IF rada < 2 OR rada > 10 OR rada <> INT(rada) THEN PRINT "takovou řadu neznám.": GOTO 50
80 spravne = 0: celkem = 0: nejdele = 0
90 FOR i = 1 TO 10
100 n = INT(RND(1) * 10) + 1
110 PRINT "kolik je "; n; " krát "; rada; "?"
120 zacatek = TIMER
130 INPUT odpoved
140 trvalo = TIMER - zacatek: IF trvalo < 0 THEN trvalo = trvalo + 86400
150 celkem = celkem + trvalo: IF trvalo > nejdele THEN nejdele = trvalo
160 IF odpoved = n * rada THEN PRINT "správně.": spravne = spravne + 1 ELSE PRINT "špatně, "; n; " krát "; rada; " je "; n * rada; ".": BEEP
170 NEXT i
180 PRINT "správně máš "; spravne; " z 10."
190 PRINT "jedna odpověď ti trvala průměrně "; INT(celkem / 10 + 0.5); " sekund, nejdéle "; INT(nejdele + 0.5); " sekund."
200 IF spravne = 10 THEN znamka = 1 ELSE IF spravne >= 8 THEN znamka = 2 ELSE IF spravne >= 6 THEN znamka = 3 ELSE IF spravne >= 4 THEN znamka = 4 ELSE znamka = 5
210 PRINT "tvoje známka je "; znamka; "."
220 PRINT "chceš procvičovat dál? napiš 1 pro ano, 0 pro ne."
230 INPUT dal
240 IF dal = 1 THEN 50
250 PRINT "konec násobilky."
