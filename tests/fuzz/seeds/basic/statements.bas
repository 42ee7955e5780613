10 REM every statement and function once
20 RANDOMIZE: a = INT(RND(1) * 9) + 1: b$ = "ab" + CHR$(65)
30 INPUT ? x, y: PRINT x; y, a * 2 - 1 / 4; " "; LEN(b$); MID$(b$, 2, 1); LEFT$(b$, 1); RIGHT$(b$, 2)
40 IF NOT (x = 3 AND y <> 2) OR a >= 1 THEN PRINT STR$(FIX(-2.5)); VAL("12x"); ASC("a"); ABS(-1)
50 FOR i = 1 TO 3 STEP 2: GOSUB 90: NEXT i
60 k$ = INKEY$: IF k$ = "" THEN 60
70 BEEP: CLICK 3: SOUND 50, 2, 440, 550: PRINT PEEK(10)
80 GOTO 100
90 PRINT i;: RETURN
100 END
