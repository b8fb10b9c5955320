/* fib(100000) alone, iteratively.  Run: swipl -q -g main -t halt fib_big.pl */
fib_loop(K, A, B, F) :-
    (   0 < K -> C is A + B, J is K - 1, fib_loop(J, B, C, F)
    ;   F = A
    ).
main :- fib_loop(100000, 0, 1, F), Last is F mod 10000000000,
    format("fib(100000,last10(~w))~n", [Last]).
