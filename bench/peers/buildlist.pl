/* A list of 100,000 numbers built by a recursion that makes its cell
   after the recursive call, then its length counted with an accumulator.
   Run: swipl -q -g main -t halt buildlist.pl */

build(N, L) :-
    (   0 < N
    ->  M is N - 1,
        build(M, T),
        L = [N|T]
    ;   L = []
    ).

len([], N, N).
len([_|T], A, N) :- B is A + 1, len(T, B, N).

main :-
    build(100000, L), len(L, 0, N),
    write(build(100000, N)), nl.
