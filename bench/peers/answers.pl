/* A generator of 3,000,000 answers, each written as its answer line
   (backtracking into the generator for the next one).
   Run: swipl -q -g main -t halt answers.pl > /dev/null */

upto(L, _, L).
upto(L, H, X) :- L < H, M is L + 1, upto(M, H, X).

main :-
    (   upto(1, 3000000, X),
        write('X->'), write(X), nl,
        fail
    ;   true
    ).
