/* A term nested 300,000 deep, built bottom-up after the recursive call,
   each level bound with the occurs check (as the Vorkel engine always
   checks), then its depth counted.
   Run: swipl -q -g main -t halt deepterm.pl */

deep(N, T) :-
    (   0 < N
    ->  M is N - 1,
        deep(M, U),
        unify_with_occurs_check(T, [U])
    ;   T = []
    ).

depth([], N, N).
depth([U], A, N) :- B is A + 1, depth(U, B, N).

main :-
    deep(300000, T), depth(T, 0, N),
    write(deep(300000, N)), nl.
