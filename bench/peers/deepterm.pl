/* A term nested 300,000 deep, built bottom-up after the recursive call,
   then its depth counted. Vorkel checks every binding for occurrence;
   here the binding is the plain one (unify_with_occurs_check(T, [U]) makes
   SWI-Prolog quadratic: 7 s at 20,000 levels, 26 s at 40,000).
   Run: swipl -q -g main -t halt deepterm.pl */

deep(N, T) :-
    (   0 < N
    ->  M is N - 1,
        deep(M, U),
        T = [U]
    ;   T = []
    ).

depth([], N, N).
depth([U], A, N) :- B is A + 1, depth(U, B, N).

main :-
    deep(300000, T), depth(T, 0, N),
    write(deep(300000, N)), nl.
