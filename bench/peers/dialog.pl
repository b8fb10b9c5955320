/* The queens of queens.pl and the naive reverse of nrev.pl (1..30, 20,000
   times) in one program that can also ask for its sizes: size/2 reads one
   when it is given 0, which the run never does.
   Run: swipl -q -g main -t halt dialog.pl */

size(N, N) :- 0 < N.
size(0, M) :- write('size? '), read(M).

sel(X, [X|T], T).
sel(X, [H|T], [H|R]) :- sel(X, T, R).

range(I, N, L) :-
    (   N < I
    ->  L = []
    ;   J is I + 1,
        L = [I|T],
        range(J, N, T)
    ).

/* Q does not attack any queen of Placed; D is the column distance */
safe(_, _, []).
safe(Q, D, [P|Ps]) :-
    A is P + D, Q =\= A,
    B is P - D, Q =\= B,
    E is D + 1,
    safe(Q, E, Ps).

place([], Qs, Qs).
place(Rows, Placed, Qs) :-
    sel(Q, Rows, Rest),
    safe(Q, 1, Placed),
    place(Rest, [Q|Placed], Qs).

queens(N, Qs) :-
    range(1, N, Rows),
    place(Rows, [], Qs).

len([], 0).
len([_|T], N) :- len(T, M), N is M + 1.

count_solutions(N, C) :-
    findall(Qs, queens(N, Qs), All),
    len(All, C).

app([], L, L).
app([H|T], L, [H|R]) :- app(T, L, R).

nrev([], []).
nrev([H|T], R) :- nrev(T, RT), app(RT, [H], R).

/* deterministic loop written with if-then-else, no cut */
bench(N, L) :-
    (   0 < N
    ->  \+ \+ nrev(L, _),
        M is N - 1,
        bench(M, L)
    ;   true
    ).

iterations(20000).

list30([1,2,3,4,5,6,7,8,9,10,11,12,13,14,15,16,17,18,19,20,
        21,22,23,24,25,26,27,28,29,30]).

main :-
    size(8, A), size(9, B),
    count_solutions(A, CA), count_solutions(B, CB),
    iterations(N), list30(L), bench(N, L),
    write(dialog(CA, CB, N)), nl.
