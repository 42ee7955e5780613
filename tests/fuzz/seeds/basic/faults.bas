10 a$ = "x"
20 a$ = a$ + a$: IF LEN(a$) < 40000 THEN 20
30 GOSUB 30
40 PRINT ((((((((((1))))))))))
50 GOTO 0
