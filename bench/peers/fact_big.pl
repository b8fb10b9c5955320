/* 20000! alone, kept to the end.  Run: swipl -q -g main -t halt fact_big.pl */
fact_loop(K, N, Acc, F) :-
    (   N < K -> F = Acc
    ;   Acc1 is Acc * K, K1 is K + 1, fact_loop(K1, N, Acc1, F)
    ).
main :- fact_loop(1, 20000, 1, F), F > 0, write(done), nl.
