10 REM Times tables: the pupil types the product.
20 RANDOMIZE
30 FOR i = 1 TO 5
40 a = INT(RND(1) * 9) + 1: b = INT(RND(1) * 9) + 1
50 PRINT "kolik je "; a; "*"; b
60 INPUT answer
70 IF answer = a * b THEN PRINT "správně.": GOTO 90
80 PRINT "špatně, je to "; a * b: BEEP
90 NEXT i
100 PRINT "konec."
