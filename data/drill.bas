5 REM language: cs
10 REM Počítání pro žáky: sčítání, odčítání, násobení a dělení.
20 REM Program zadává příklady s čísly od 1 do největšího zvoleného a nakonec hodnotí známkou.
30 RANDOMIZE
40 PRINT "tento program ti bude zadávat různé příklady a tvým úkolem je vypočítat je."
50 PRINT "při dělení zaokrouhluj výsledky na jednotky."
60 PRINT "program napsali autoři Pavena Basicu."
70 PRINT "vyber si:"
100 REM Jedno kolo: volba počtů, příklady, vyhodnocení.
110 body = 0: spatne = 0: spravne = 0: pocet = 0
120 GOSUB 900
130 INPUT volba
140 IF volba = 1 OR volba = 2 OR volba = 3 OR volba = 4 THEN 180
150 PRINT "napsal jsi špatné číslo."
160 GOSUB 900
170 INPUT volba: GOTO 140
180 operace = volba
190 PRINT "kolik chceš příkladů?"
200 INPUT pocet
210 PRINT "jaké největší číslo mohu použít?"
220 INPUT nejvetsi
230 zadano = 0
240 FOR poradi = 1 TO pocet
250 GOSUB 800: a = cislo
260 GOSUB 800: b = cislo
270 IF operace = 1 THEN vysledek = a + b: znak$ = "+"
280 IF operace = 2 THEN vysledek = a - b: znak$ = "-"
290 IF operace = 3 THEN vysledek = a * b: znak$ = "*"
300 IF operace = 4 THEN vysledek = FIX(a / b): znak$ = "/"
310 PRINT "kolik je "; a; znak$; b
320 PRINT " "
330 INPUT volba
340 IF volba = vysledek THEN PRINT "správně.": spravne = spravne + 1: body = body + 1: GOTO 370
350 PRINT "špatně. správný výsledek je "; vysledek; "."
360 spatne = spatne + 1: body = body + 5
370 zadano = poradi
380 NEXT poradi
400 PRINT "vyhodnocení."
410 PRINT "dostal jsi "; pocet; " příkladů."
420 PRINT "vypočítal jsi správně "; spravne; " a špatně "; spatne; "."
430 REM Známka z příkladů opravdu zadaných; bez jediného příkladu není co hodnotit.
440 IF zadano > 0 THEN PRINT "hodnotím známkou "; FIX(body / zadano)
450 GOSUB 950
460 INPUT volba
470 IF volba >= 0 THEN 510
480 PRINT "napsal jsi špatné číslo."
490 GOSUB 950
500 INPUT volba: GOTO 470
510 IF volba = 0 THEN 100
520 PRINT "konec programu."
530 END
800 REM Číslo od 1 do největšího, každé stejně pravděpodobné; největší pod 1 platí jako 1.
810 nejvyssi = nejvetsi: IF nejvyssi < 1 THEN nejvyssi = 1
820 cislo = FIX(RND(1) * nejvyssi) + 1
830 RETURN
900 PRINT "1 =sčítání, 2 =odčítání, 3 =násobení, 4 =dělení"
910 RETURN
950 PRINT "chceš počítat ještě jednou? 0 =ano, 1 =ne."
960 RETURN
